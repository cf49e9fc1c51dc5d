#pragma once

// Handing a file or a program to the desktop: started detached, never through
// a shell, and reaped in the background.

#include <string>

namespace quillmoss {

// Opens an existing file with the desktop's opener (xdg-open on PATH), the
// path as its one argument. Returns at once; false when the path does not
// exist or the opener cannot be started.
bool openWithShell(const std::string& path);

// Starts an existing program directly, the parameter string split at runs
// of spaces and tabs into its arguments (no quoting, as on a command line
// without a shell). A new browser window is this with programPath and the
// start address, or no parameters. Returns at once; false when the program
// path does not exist or the program cannot be started.
bool startProgram(const std::string& program, const std::string& parameters);

}  // namespace quillmoss
