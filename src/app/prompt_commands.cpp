// Runs what the prompt line was given: an address, a find or a command.

#include "app/prompt_commands.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/download_threads.h"
#include "app/message_row.h"
#include "app/page_view.h"
#include "app/shell.h"
#include "app/wait_cursor.h"
#include "base/ascii.h"
#include "base/utf8.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "nav/gemini_page.h"
#include "nav/local_path.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "net/downloads.h"
#include "net/external_open.h"
#include "net/gemini_failure_text.h"
#include "net/known_hosts.h"
#include "net/url.h"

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

void openTarget(std::string_view rest) {
    std::string target(trimBlanks(rest));
    if (target.empty()) {
        return;
    }
    std::printf("Open %s\n", target.c_str());
    std::fflush(stdout);
    openWithShell(target);
}

// ":trust": stores the refused changed certificate as the host's and loads
// the refused address again; says so when there is none or it cannot be
// stored.
void trustRefusedCertificate() {
    if (refusedCertificateUrl.empty()) {
        postMessage("No changed certificate to trust");
        return;
    }
    StoreUpdate trusted = trustKnownHost(refusedCertificate);
    if (trusted.outcome == StoreUpdateOutcome::cannotRead) {
        postMessage(unreadableKnownHostsMessage(trusted.reason));
        return;
    }
    if (!trusted.ok()) {
        postMessage("Cannot write " + knownHostsPath() + " (" + trusted.reason + ")");
        return;
    }
    std::string url = std::move(refusedCertificateUrl);
    refusedCertificateUrl.clear();
    {
        WaitCursorScope wait;
        navigate(url);
    }
    titleChanged = true;
}

}  // namespace

void findAndReport(const std::string& query, bool backwards) {
    findInPage(query, backwards);
    if (!findQuery.empty() && findStart == noMatch) {
        postMessage("No match: " + findQuery);
    }
}

void copyDocumentText() {
    std::string bytes;
    appendUtf8(bytes, docText);
    SDL_SetClipboardText(bytes.c_str());
}

void runCommand(const std::string& command) {
    std::string_view c(command);
    if (c == "q") {
        quitRequested = true;
    } else if (c == "new") {
        startProgram(programPath, "");
    } else if (c.starts_with("new ") && c.size() > 4) {
        startProgram(programPath, command.substr(4));
    } else if (c == "copy text") {
        copyDocumentText();
    } else if (c == "trust") {
        trustRefusedCertificate();
    } else if (c == "copy url") {
        SDL_SetClipboardText(shownAddress(pageState).c_str());
    } else if (c.starts_with("dl ")) {
        startDownloadJob(downloadThread, command.substr(3));
    } else if (c.starts_with("dlopen ")) {
        startDownloadJob(downloadAndOpenThread, command.substr(7));
    } else if (c.starts_with("open ")) {
        openTarget(c.substr(5));
    } else if (c == "page") {
        maxColumns = 0;
        needsLayout = true;
    } else if (c.starts_with("page ")) {
        maxColumns = parseColumnLimit(command.substr(5));
        needsLayout = true;
    } else {
        postMessage("Unknown command: :" + command);
    }
}

void submitPrompt() {
    std::string t(trimBlanks(promptText));
    if (t.empty()) {
        return;
    }
    if (t[0] == ':') {
        runCommand(t.substr(1));
        return;
    }
    // An absolute path is typed with a leading '/' too: it is a find query
    // only when it names no file.
    std::error_code error;
    if (t[0] == '/' &&
        !(std::filesystem::exists(t, error) && !std::filesystem::is_directory(t, error))) {
        findAndReport(promptText.substr(promptText.find('/') + 1), false);
        return;
    }
    {
        WaitCursorScope wait;
        visit(t);
    }
    titleChanged = true;
}

}  // namespace quillmoss
