#pragma once

#include <string>

namespace quillmoss {

// Acts on the prompt text (Enter), the blanks and line ends around it
// trimmed: ":" runs a command; "/" finds, unless the text is the absolute
// path of an existing file; a supported address is navigated to and an
// existing path (relative, absolute, "~/..." or file://) is visited, with a
// history entry; for anything else the message row says "Cannot open TEXT".
// The text is never resolved against the current page.
void submitPrompt();

// Runs a ":" command (the text after the ':'). Unknown commands, and near
// misses of known ones, do nothing but say "Unknown command: :COMMAND".
void runCommand(const std::string& command);

// findInPage, and "No match: QUERY" in the message row when it found none.
void findAndReport(const std::string& query, bool backwards);

// Puts the page text, as laid out, on the clipboard as UTF-8.
void copyDocumentText();

}  // namespace quillmoss
