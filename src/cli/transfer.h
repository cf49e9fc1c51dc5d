#pragma once

// The three things `cli` does with one transfer. None follows redirects.
// Each returns why it failed, as the line printed after "cli: ", or an empty
// string when the transfer worked, whatever the response code.

#include <string>

namespace quillmoss {

// -r: a HEAD request, then the response summary on standard output.
std::string printSummary(const std::string& url);

// -o: the body on standard output.
std::string printBody(const std::string& url);

// -d: the body saved to file, with libcurl's progress meter on standard
// error. The file is replaced only by a complete body.
std::string saveBody(const std::string& url, const std::string& file);

}  // namespace quillmoss
