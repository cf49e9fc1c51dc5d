#include "app/prompt_commands.h"

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "doc/utf8.h"
#include "nav/page_state.h"

namespace quillmoss {

namespace {

// The column limit of ":page N": the number at the start of the text (blanks
// and a sign allowed), 0 for none or a value of 0 or below. Values past the
// int range saturate instead of overflowing.
int parseColumnLimit(const std::string& text) {
    long n = std::strtol(text.c_str(), nullptr, 10);
    if (n <= 0) {
        return 0;
    }
    return n > INT_MAX ? INT_MAX : int(n);
}

}  // namespace

void copyDocumentText() {
    std::string bytes;
    appendUtf8(bytes, docText);
    SDL_SetClipboardText(bytes.c_str());
}

void runCommand(const std::string& command) {
    std::string_view c(command);
    if (c == "q") {
        quitRequested = true;
    } else if (c == "copy text") {
        copyDocumentText();
    } else if (c == "copy url") {
        SDL_SetClipboardText(pageState.url.c_str());
    } else if (c == "page") {
        maxColumns = 0;
        needsLayout = true;
    } else if (c.starts_with("page ")) {
        maxColumns = parseColumnLimit(command.substr(5));
        needsLayout = true;
    }
}

void submitPrompt() {
    const std::string& t = promptText;
    if (t.empty()) {
        return;
    }
    if (t[0] == '/') {
        findInPage(t.substr(1), false);
    } else if (t[0] == ':') {
        runCommand(t.substr(1));
    }
}

}  // namespace quillmoss
