#pragma once

#include <memory>
#include <string>

namespace quillmoss {

// The bodies of the download threads. Each owns its copy of the address and
// saves the resource into the "dldir" setting's directory, or "Downloads"
// without one. Both report nothing.

// The "dldir" setting, or "Downloads"; read when a download starts (the
// setting does not change after start-up).
std::string downloadDirectory();

// ":dl": saves the resource.
void downloadThread(std::unique_ptr<std::string> url);

// ":dlopen": saves the resource, then opens it with the desktop's opener
// when mayOpenDownload allows.
void downloadAndOpenThread(std::unique_ptr<std::string> url);

}  // namespace quillmoss
