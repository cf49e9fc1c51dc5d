#pragma once

#include <string>

namespace quillmoss {

// Saves the resource at url (http, https, gopher or gophers; no redirects)
// as directory/NAME, NAME being the address's last path segment, which must
// be a plain file name. The directory is created when missing (one level).
// The body goes to a temporary file beside it that takes the final name, an
// existing file of that name replaced, only once the whole transfer has
// succeeded; the HTTP status is not looked at. True with path set to the
// saved file and contentType to the server's Content-Type (unchanged when
// it sent none). False, leaving no file behind, on any failure: no usable
// name, a transfer error, or a body over maxDownloadBytes.
bool downloadToFile(const std::string& url, const std::string& directory, std::string& path,
                    std::string& contentType);

}  // namespace quillmoss
