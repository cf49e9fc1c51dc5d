#pragma once

// The threads of ":dl" and ":dlopen": a download into the download
// directory, told in the message row.

#include <memory>
#include <string>

namespace quillmoss {

// The "dldir" setting, or "Downloads"; read when a download starts (the
// setting does not change after start-up).
std::string downloadDirectory();

// The download thread bodies (DownloadJob). Each saves the resource into
// downloadDirectory() and hands the message row how it went (see
// downloadMessage), unless the browser is quitting.

// ":dl": saves the resource.
void downloadThread(std::unique_ptr<std::string> url);

// ":dlopen": saves the resource, then opens it with the desktop's opener
// when mayOpenDownload allows.
void downloadAndOpenThread(std::unique_ptr<std::string> url);

}  // namespace quillmoss
