#pragma once

#include <string>

namespace quillmoss {

// Acts on the prompt text (Enter): "/" finds, ":" runs a command, a supported
// address is navigated to, an existing path is opened; for anything else the
// message row says "Cannot open TEXT". The text is never resolved against the
// current page.
void submitPrompt();

// Runs a ":" command (the text after the ':'). Unknown commands, and near
// misses of known ones, do nothing but say "Unknown command: :COMMAND".
void runCommand(const std::string& command);

// findInPage, and "No match: QUERY" in the message row when it found none.
void findAndReport(const std::string& query, bool backwards);

// Puts the page text, as laid out, on the clipboard as UTF-8.
void copyDocumentText();

}  // namespace quillmoss
