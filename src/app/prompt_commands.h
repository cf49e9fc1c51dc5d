#pragma once

#include <string>

namespace quillmoss {

// Acts on the prompt text (Enter): "/" finds, ":" runs a command, a supported
// address is navigated to, an existing path is opened; anything else is
// ignored. The text is never resolved against the current page.
void submitPrompt();

// Runs a ":" command (the text after the ':'). Unknown commands, and near
// misses of known ones, do nothing.
void runCommand(const std::string& command);

// Puts the page text, as laid out, on the clipboard as UTF-8.
void copyDocumentText();

}  // namespace quillmoss
