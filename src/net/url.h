#pragma once

// URL helpers over libcurl's URL parser, with no scheme guessing and no
// decoding or encoding: parts come back exactly as written.

#include <string>

namespace quillmoss {

// True when the address parses and its scheme is http, https, gopher,
// gophers or gemini. Everything else is taken for a file path by the callers.
bool isSupportedUrl(const std::string& url);

// A link target made absolute against the address of the page it is on
// (base). A target that is already supported is returned unchanged; empty
// when no absolute URL can be built (a relative link on a local file, whose
// path is the base, or on no page at all, an empty base).
std::string resolveUrl(const std::string& link, const std::string& base);

// The scheme as the parser returns it; false with out unchanged when the
// URL does not parse.
bool urlScheme(const std::string& url, std::string& out);

// The path ("/" for a URL without one), percent escapes kept; out is left
// unchanged when the URL does not parse. Always true.
bool urlPath(const std::string& url, std::string& out);

// The host as written (IPv6 addresses keep their brackets); out is left
// unchanged when the URL does not parse or has none.
bool urlHost(const std::string& url, std::string& out);

// True when the address names a user or a password ("user:secret@host").
bool urlHasCredentials(const std::string& url);

// The path's last segment as written (empty when the path ends with "/" or
// the URL does not parse). Always true.
bool urlFileName(const std::string& url, std::string& out);

}  // namespace quillmoss
