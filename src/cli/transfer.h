#pragma once

// The three things `cli` does with one transfer. None follows redirects.
// Each returns why it failed, as the line printed after "cli: ", or an empty
// string when the transfer worked: for -r and -o whatever the response code,
// for -d only with a 2xx one.

#include <string>

namespace quillmoss {

// -r: a HEAD request, then the response summary on standard output.
std::string printSummary(const std::string& url);

// -o: the body on standard output.
std::string printBody(const std::string& url);

// -d: the body saved to file, with libcurl's progress meter on standard
// error. The file is replaced only by the complete body of an answer whose
// status is no failure (any Gopher answer, a 2xx HTTP one); another status
// fails as "404 Not Found" and writes nothing.
std::string saveBody(const std::string& url, const std::string& file);

}  // namespace quillmoss
