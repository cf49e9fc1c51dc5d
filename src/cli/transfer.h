#pragma once

// The three things `cli` does with one transfer. None follows redirects and
// none reports an error: a failure simply prints or saves nothing more.

#include <string>

namespace quillmoss {

// -r: a HEAD request, then the response summary on standard output.
void printSummary(const std::string& url);

// -o: the body on standard output.
void printBody(const std::string& url);

// -d: the body saved to file, with libcurl's progress meter on standard
// error. Whatever arrived stays in the file.
void saveBody(const std::string& url, const std::string& file);

}  // namespace quillmoss
