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
// keeps the page and returns false: an answer asking for input sets
// geminiInputUrl and asks the window for the input
// (navigationHooks.askForInput, 11 being sensitive), or says the question in
// the message row when it cannot ask; a failure or another answer is said in
// the message row.
bool loadGeminiPage(const std::string& url);

// url with text, percent-encoded, as its query in place of any query and
// fragment it had.
std::string geminiQueryUrl(const std::string& url, const std::string& text);

}  // namespace quillmoss
