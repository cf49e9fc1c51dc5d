#pragma once

// The browser's side of Gemini: loading a page through the Gemini client,
// the input a server asks for, and accepting a changed certificate.

#include <string>

#include "net/known_hosts.h"

namespace quillmoss {

// The address a server asked input for, which the answer becomes the query
// of; empty while no input is asked.
extern std::string geminiInputUrl;

// What the last refused changed certificate presented, and the address that
// was refused; an empty address when there is none to accept.
extern KnownHost refusedCertificate;
extern std::string refusedCertificateUrl;

// loadPage for a gemini:// address: follows up to 5 redirects (each said in
// the message row), stores a 2x answer of a known document type as the page
// (its media type as the content type) and returns true. Everything else
// keeps the page and returns false: an answer asking for input opens the
// prompt line with the server's prompt as its label (a sensitive one drawn
// as '*'); a failure or another answer is said in the message row.
bool loadGeminiPage(const std::string& url);

// url with text, percent-encoded, as its query in place of any query and
// fragment it had.
std::string geminiQueryUrl(const std::string& url, const std::string& text);

// Enter on the prompt line while a server asks for input: navigates to
// geminiInputUrl with the prompt text as its query.
void submitGeminiInput();

// ":trust": stores the refused changed certificate as the host's and loads
// the refused address again; says so when there is none or it cannot be
// stored.
void trustRefusedCertificate();

}  // namespace quillmoss
