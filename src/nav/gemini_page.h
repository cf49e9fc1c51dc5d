#pragma once

// The browser's side of Gemini: loading a page through the Gemini client,
// the input a server asks for, and accepting a changed certificate.

#include <string>

#include "net/known_hosts.h"

namespace quillmoss {

// A server's question that was said rather than asked: the window had no
// prompt line to ask it in, or did not ask (the start address, which the
// user did not type into this window). The message row says it with
// "(reload to answer)"; it is kept until a reload asks it
// (askPendingQuestion), and dropped by anything else that opens the prompt
// line or loads a page, so no later text can become its answer.
struct GeminiQuestion {
    std::string url;   // the address that asked; the answer becomes its query
    std::string text;  // the server's words; empty when it sent none
    bool sensitive = false;
};
extern GeminiQuestion pendingQuestion;  // an empty url for none

// Asks the pending question through navigationHooks.askForInput, whose
// prompt line then owns it; one that cannot be asked yet stays pending.
// False when there is none.
bool askPendingQuestion();

// What the last refused changed certificate presented, and the address that
// was refused; an empty address when there is none to accept.
extern KnownHost refusedCertificate;
extern std::string refusedCertificateUrl;

// loadPage for a gemini:// address: follows up to 5 redirects (each said in
// the message row), stores a 2x answer of a known document type as the page
// (its media type as the content type) and returns true. Everything else
// keeps the page and returns false: an answer asking for input asks the
// window for the input (navigationHooks.askForInput, 11 being sensitive), or
// makes it the pending question when it cannot ask; a failure or another
// answer is said in the message row. With sensitiveQuery the query of url is
// the answer to a sensitive question: the page is marked so, and no message
// and no address kept for ":trust" holds the query.
bool loadGeminiPage(const std::string& url, bool sensitiveQuery);

// url with text, percent-encoded, as its query in place of any query and
// fragment it had.
std::string geminiQueryUrl(const std::string& url, const std::string& text);

}  // namespace quillmoss
