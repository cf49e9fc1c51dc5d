#pragma once

// The three modes of `cli` for gemini:// addresses, with one request each
// and the Gemini time-outs. Redirects are not followed, and the certificate
// is checked against the known hosts the browser uses. Each returns the
// line printed after "cli: " when it failed, or an empty string.

#include <string>

namespace quillmoss {

// -r: the status, the meta of a 2x as its content type with the length of
// its body, and the meta of a 3x as its location. Any answer is a summary.
std::string printGeminiSummary(const std::string& url);

// -o: the body of a 2x on standard output; any other answer is a failure.
std::string printGeminiBody(const std::string& url);

// -d: the body of a 2x saved to file, which is replaced only then.
std::string saveGeminiBody(const std::string& url, const std::string& file);

}  // namespace quillmoss
