#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/link_focus.h"
#include "app/load_pump.h"
#include "app/main_loop.h"
#include "app/message_row.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/prompt_commands.h"
#include "app/prompt_line.h"
#include "app/settings.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "nav/gemini_page.h"
#include "nav/history.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "net/fetch.h"
#include "net/known_hosts.h"
#include "net/url.h"
#include "support/download_wait.h"
#include "support/gemini_server.h"
#include "support/offscreen_canvas.h"
#include "support/scratch_directory.h"

namespace quillmoss {
namespace {

using test::GeminiReply;
using test::GeminiServer;
using test::TlsIdentity;
using testing::ElementsAre;
using testing::HasSubstr;

// A small capsule. "/r/N" redirects N times before it answers; "/ask" and
// "/secret" ask for input and greet the answer.
GeminiReply capsule(const std::string& request) {
    std::string path = request.substr(request.find('/', 9));
    if (path == "/page.gmi") {
        return {"20 text/gemini; lang=en\r\nintro\n# First page\n=> next.gmi Next\n"};
    }
    if (path == "/next.gmi") {
        return {"20\r\n# Second page\n=> page.gmi Back\n"};
    }
    if (path == "/ask") {
        return {"10 Your name?\r\n"};
    }
    if (path == "/ask?wrong") {
        return {"10 Try again\r\n"};
    }
    if (path.starts_with("/ask?") || path.starts_with("/secret?")) {
        return {"20 text/plain\r\nHello " + path.substr(path.find('?') + 1)};
    }
    if (path == "/secret") {
        return {"11\r\n"};
    }
    if (path == "/asking.gmi") {
        return {"20 text/gemini\r\n# Asking\n=> ask Your name\n"};
    }
    // A sensitive answer carried along by a redirect, and one answered by a
    // failure that names the address.
    if (path == "/locked" || path == "/badge") {
        return {"11 PIN?\r\n"};
    }
    if (path.starts_with("/locked?")) {
        return {"31 /unlocked" + path.substr(7) + "\r\n"};
    }
    if (path.starts_with("/unlocked?")) {
        return {"20 text/gemini\r\n# Unlocked\n"};
    }
    if (path.starts_with("/badge?")) {
        return {"60 Certificate required\r\n"};
    }
    if (path == "/r/0") {
        return {"20 text/gemini\r\n# Arrived\n"};
    }
    if (path.starts_with("/r/")) {
        return {"31 /r/" + std::to_string(std::stoi(path.substr(3)) - 1) + "\r\n"};
    }
    if (path == "/loop") {
        return {"30 /loop2\r\n"};
    }
    if (path == "/loop2") {
        return {"31 loop\r\n"};
    }
    if (path == "/web") {
        return {"31 http://127.0.0.1/\r\n"};
    }
    if (path == "/image.png") {
        return {"20 image/png\r\n\x89PNG"};
    }
    if (path == "/file.zip") {
        return {"20 application/zip\r\nzip bytes"};
    }
    if (path == "/certificate") {
        return {"60 Certificate required\r\n"};
    }
    if (path == "/busy") {
        return {"44 60\r\n"};
    }
    if (path == "/bare") {
        return {"59\r\n"};
    }
    if (path == "/unnamed") {
        return {"57\r\n"};
    }
    if (path == "/trickle" || path == "/trickle.zip") {
        return {"20 application/zip\r\nzip bytes", std::chrono::milliseconds(20)};
    }
    if (path == "/silent") {
        GeminiReply silent;
        silent.silent = true;
        return silent;
    }
    return {"51 Not found\r\n"};
}

SDL_Event keyDown(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

void pushKey(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event event = keyDown(key, mod);
    SDL_PushEvent(&event);
}

void pushText(char c) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.text[0] = c;
    SDL_PushEvent(&event);
}

// Each character as a person types it: its key, then its text.
void typeKeys(const std::string& text) {
    for (char c : text) {
        pushKey(SDL_Keycode(c));
        pushText(c);
    }
}

std::string clipboard() {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

// The bottom row of the canvas, where the status line is.
std::vector<Uint32> statusRow(const test::OffscreenCanvas& canvas) {
    std::vector<Uint32> all = canvas.pixels();
    return {all.end() - std::ptrdiff_t(windowWidth) * cellHeight, all.end()};
}

std::size_t requestsHolding(const std::vector<std::string>& requests, const std::string& text) {
    return std::size_t(std::count_if(requests.begin(), requests.end(), [&](const std::string& r) {
        return r.find(text) != std::string::npos;
    }));
}

// Every test gets a known hosts store and a download folder of its own, and
// the fonts the prompt line needs.
class GeminiNavigation : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        ASSERT_TRUE(identity.ok());
        ASSERT_TRUE(server.ok());
        ASSERT_TRUE(canvas.ok());
        ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

    // Navigates to the first page and installs it.
    void showFirstPage() {
        ASSERT_TRUE(navigate(server.url("/page.gmi")));
        installDocument();
        ASSERT_EQ(docTitle, "First page");
    }
    // Checks the first page is still the one shown, with its history.
    void expectFirstPageKept() {
        EXPECT_EQ(pageState.url, server.url("/page.gmi"));
        EXPECT_EQ(history.current, 1u);
        EXPECT_EQ(history.newest, 1u);
    }

    test::ScratchDirectory scratch;
    TlsIdentity identity;
    GeminiServer server{capsule, identity};
    test::OffscreenCanvas canvas{320, 200};
};

TEST_F(GeminiNavigation, ASuccessIsLaidOutAsGeminiTextWithItsTitle) {
    ASSERT_TRUE(navigate(server.url("/page.gmi#frag")));
    EXPECT_EQ(pageState.url, server.url("/page.gmi#frag"));  // the fragment is kept
    EXPECT_EQ(pageState.contentType, "text/gemini");         // the parameter is dropped
    installDocument();
    EXPECT_EQ(docTitle, "First page");
    EXPECT_EQ(docText, U"intro\n# First page\nNext\n");
    ASSERT_EQ(docLinks.size(), 1u);
    EXPECT_EQ(resolveUrl(docLinks[0].target, pageState.url), server.url("/next.gmi"));
    EXPECT_EQ(history.slots[1].url, server.url("/page.gmi#frag"));
    EXPECT_THAT(server.requests(), ElementsAre(server.url("/page.gmi")));

    // A missing meta is Gemini text too; a reload asks again.
    ASSERT_TRUE(navigate(server.url("/next.gmi")));
    installDocument();
    EXPECT_EQ(docTitle, "Second page");
    reload();
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(pageState.url, server.url("/next.gmi"));
    EXPECT_EQ(history.current, 2u);
}

TEST_F(GeminiNavigation, ARelativeLinkIsFollowedAndBackRestoresTheFirstPage) {
    showFirstPage();
    focusedLink = 0;
    followFocusedLink(false);
    EXPECT_EQ(pageState.url, server.url("/next.gmi"));
    installDocument();
    EXPECT_EQ(docTitle, "Second page");
    goBack();
    installDocument();
    EXPECT_EQ(pageState.url, server.url("/page.gmi"));
    EXPECT_EQ(docTitle, "First page");
    goForward();
    installDocument();
    EXPECT_EQ(docTitle, "Second page");
}

TEST_F(GeminiNavigation, InputOpensThePromptWithTheServersQuestion) {
    showFirstPage();
    EXPECT_FALSE(navigate(server.url("/ask")));
    expectFirstPageKept();
    EXPECT_TRUE(promptActive);
    EXPECT_EQ(promptText, "");
    EXPECT_EQ(promptLabel, "Your name?");
    EXPECT_FALSE(promptSensitive);

    // Enter sends the text as the query.
    promptText = "Ann & Bob/\xC3\xA9";
    handlePromptEvent(keyDown(SDLK_RETURN));
    EXPECT_EQ(server.requests().back(), server.url("/ask?Ann%20%26%20Bob%2F%C3%A9"));
    EXPECT_EQ(pageState.body, "Hello Ann%20%26%20Bob%2F%C3%A9");
    EXPECT_EQ(history.current, 2u);
    EXPECT_FALSE(promptActive);
    EXPECT_EQ(promptLabel, "");
    EXPECT_TRUE(promptQuestionUrl.empty());
}

TEST_F(GeminiNavigation, AnAnswerMayBeAskedForAgain) {
    showFirstPage();
    EXPECT_FALSE(navigate(server.url("/ask")));
    promptText = "wrong";
    handlePromptEvent(keyDown(SDLK_RETURN));
    EXPECT_TRUE(promptActive);
    EXPECT_EQ(promptLabel, "Try again");
    EXPECT_EQ(promptText, "");
    promptText = "right";
    handlePromptEvent(keyDown(SDLK_RETURN));
    EXPECT_FALSE(promptActive);
    EXPECT_EQ(pageState.body, "Hello right");
}

TEST_F(GeminiNavigation, SensitiveInputIsFlaggedAndEscapeCancelsIt) {
    showFirstPage();
    EXPECT_FALSE(navigate(server.url("/secret")));
    EXPECT_TRUE(promptActive);
    EXPECT_EQ(promptLabel, "Input");  // the server sent no question
    EXPECT_TRUE(promptSensitive);
    promptText = "hunter2";
    handlePromptEvent(keyDown(SDLK_ESCAPE));
    EXPECT_FALSE(promptActive);
    EXPECT_EQ(promptLabel, "");
    EXPECT_FALSE(promptSensitive);
    expectFirstPageKept();
    EXPECT_EQ(server.requests().size(), 2u);  // nothing was sent

    // The next prompt line is an ordinary one again.
    openPrompt(":page 40");
    handlePromptEvent(keyDown(SDLK_RETURN));
    EXPECT_EQ(maxColumns, 40);
    EXPECT_EQ(server.requests().size(), 2u);
}

// A question of the start address is only said: what the user types next
// is no answer, and reload asks the question.
TEST_F(GeminiNavigation, AStartAddressQuestionIsAskedOnlyByReload) {
    visitStart(server.url("/ask"));
    EXPECT_FALSE(promptActive);
    EXPECT_EQ(statusMessage, "Input requested: 10 Your name? (reload to answer)");

    // 'g' and another address, typed in one go, open that address.
    typeKeys("g" + server.url("/page.gmi"));
    pushKey(SDLK_RETURN);
    runBrowsingFrame();
    EXPECT_FALSE(promptActive);
    EXPECT_EQ(pageState.url, server.url("/page.gmi"));
    EXPECT_THAT(server.requests(), ElementsAre(server.url("/ask"), server.url("/page.gmi")));
    // The question went with that prompt line: reload loads the page again.
    typeKeys("r");
    runBrowsingFrame();
    EXPECT_FALSE(promptActive);
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests().back(), server.url("/page.gmi"));

    // Reload asks what was said, and the key's own 'r' is no part of the
    // answer.
    visitStart(server.url("/ask"));
    typeKeys("r");
    runBrowsingFrame();
    EXPECT_TRUE(promptActive);
    EXPECT_EQ(promptLabel, "Your name?");
    EXPECT_EQ(promptText, "");
    EXPECT_EQ(server.requests().size(), 4u);
    typeKeys("Ann");
    pushKey(SDLK_RETURN);
    runBrowsingFrame();
    EXPECT_EQ(server.requests().back(), server.url("/ask?Ann"));
    EXPECT_EQ(pageState.body, "Hello Ann");
}

// Any other prompt line drops a question that was said: neither it nor a
// reload after it answers.
TEST_F(GeminiNavigation, EveryOtherPromptLineDropsAPendingQuestion) {
    showFirstPage();
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        const char* text;  // sent after the key; empty for none
    } cases[] = {
        {"g", SDLK_g, 0, "g"},
        {"F6", SDLK_F6, 0, ""},
        {":", SDLK_SEMICOLON, 0, ":"},
        {"/", SDLK_SLASH, 0, "/"},
        {"Ctrl+f", SDLK_f, KMOD_LCTRL, ""},
        {"Ctrl+d", SDLK_d, KMOD_LCTRL, ""},
        {"F3", SDLK_F3, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        visitStart(server.url("/ask"));
        ASSERT_FALSE(pendingQuestion.url.empty());
        pushKey(c.key, c.mod);
        if (*c.text) {
            pushText(c.text[0]);
        }
        typeKeys("x");
        runBrowsingFrame();
        EXPECT_TRUE(promptActive);
        EXPECT_EQ(promptLabel, "");
        EXPECT_TRUE(promptQuestionUrl.empty());
        EXPECT_TRUE(pendingQuestion.url.empty());
        std::size_t asked = server.requests().size();
        closePrompt();
        typeKeys("r");
        runBrowsingFrame();
        EXPECT_FALSE(promptActive);
        EXPECT_EQ(server.requests().size(), asked + 1);
        EXPECT_EQ(server.requests().back(), server.url("/page.gmi"));
    }
    EXPECT_EQ(requestsHolding(server.requests(), "?"), 0u);
}

// A key that loads a question has its text taken by the load: the first key
// typed into the question is kept.
TEST_F(GeminiNavigation, TheTextOfAKeyThatLoadedAQuestionIsNotTheAnswer) {
    transferHook = keepWindowAlive;
    ASSERT_TRUE(navigate(server.url("/asking.gmi")));
    runBrowsingFrame();
    focusedLink = 0;
    typeKeys("l");  // follows the focused link
    runBrowsingFrame();
    ASSERT_TRUE(promptActive);
    EXPECT_EQ(promptLabel, "Your name?");
    typeKeys("lu");
    runBrowsingFrame();
    EXPECT_EQ(promptText, "lu");
}

// The page an answer to a sensitive question brings keeps the answer for a
// reload only.
TEST_F(GeminiNavigation, ASensitiveAnswerIsKeptOnlyForReload) {
    showFirstPage();
    ASSERT_FALSE(navigate(server.url("/secret")));
    ASSERT_TRUE(promptSensitive);
    promptText = "hunter2";
    handlePromptEvent(keyDown(SDLK_RETURN));
    const std::string secret = server.url("/secret?hunter2");
    const std::string shown = server.url("/secret");
    EXPECT_EQ(server.requests().back(), secret);
    EXPECT_EQ(pageState.url, secret);
    EXPECT_TRUE(pageState.sensitiveQuery);
    EXPECT_TRUE(isPrivateAddress(pageState));

    // The title (the page has none of its own), the status line, the history,
    // ":copy url" and the links of the page go by the shown address.
    auto expectShown = [&] {
        runBrowsingFrame();
        EXPECT_EQ(docUrl, shown);
        EXPECT_EQ(SDL_GetWindowTitle(mainWindow), shown);
        std::vector<Uint32> drawn = statusRow(canvas);
        paintStatusLine({0, 0}, shown);
        EXPECT_EQ(drawn, statusRow(canvas));
        EXPECT_EQ(history.slots[history.current].url, shown);
        runCommand("copy url");
        EXPECT_EQ(clipboard(), shown);
        Link toPart;
        toPart.target = "#part";
        EXPECT_EQ(linkDestination(toPart).address, shown + "#part");
    };
    expectShown();

    // Reload sends the answer again; the page stays what it was.
    reload();
    EXPECT_EQ(server.requests().back(), secret);
    EXPECT_TRUE(pageState.sensitiveQuery);
    expectShown();

    // The page left is kept under the shown address: coming back asks again.
    ASSERT_TRUE(navigate(server.url("/next.gmi")));
    EXPECT_EQ(history.slots[2].url, shown);
    goBack();
    EXPECT_EQ(server.requests().back(), shown);
    EXPECT_TRUE(promptActive);
    EXPECT_TRUE(promptSensitive);
    EXPECT_EQ(requestsHolding(server.requests(), "hunter2"), 2u);
}

// What is said of a load after a sensitive answer, and what ":trust" keeps of
// it, holds no answer, even one the server carries along.
TEST_F(GeminiNavigation, MessagesAfterASensitiveAnswerLeaveItOut) {
    showFirstPage();
    struct Case {
        const char* path;
        std::string message;
    } cases[] = {
        {"/locked", "Redirected to " + server.url("/unlocked")},
        {"/badge", "Client certificates are not supported: " + server.url("/badge")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_FALSE(navigate(server.url(c.path)));
        promptText = "1234";
        handlePromptEvent(keyDown(SDLK_RETURN));
        EXPECT_EQ(requestsHolding(server.requests(), std::string(c.path) + "?1234"), 1u);
        EXPECT_EQ(statusMessage, c.message);
    }
    // The redirected answer's page, which the failure after it kept.
    EXPECT_EQ(pageState.url, server.url("/unlocked?1234"));
    EXPECT_TRUE(pageState.sensitiveQuery);
    EXPECT_EQ(shownAddress(pageState), server.url("/unlocked"));
    EXPECT_EQ(history.slots[history.current].url, server.url("/unlocked"));

    // A changed certificate refuses the answer before it is sent; ":trust"
    // asks the question anew.
    ASSERT_FALSE(navigate(server.url("/locked")));
    ASSERT_TRUE(promptSensitive);
    TlsIdentity other;
    ASSERT_TRUE(other.ok());
    server.present(other);
    promptText = "5678";
    handlePromptEvent(keyDown(SDLK_RETURN));
    EXPECT_EQ(refusedCertificateUrl, server.url("/locked"));
    runCommand("trust");
    EXPECT_TRUE(promptActive);
    EXPECT_EQ(promptLabel, "PIN?");
    EXPECT_EQ(requestsHolding(server.requests(), "5678"), 0u);
}

TEST_F(GeminiNavigation, RedirectsAreFollowedUpToFiveInARow) {
    showFirstPage();
    for (int hops : {1, 5}) {
        SCOPED_TRACE(hops);
        std::size_t before = server.requests().size();
        ASSERT_TRUE(navigate(server.url("/r/" + std::to_string(hops))));
        EXPECT_EQ(server.requests().size(), before + std::size_t(hops) + 1);
        EXPECT_EQ(pageState.url, server.url("/r/0"));
        EXPECT_EQ(statusMessage, "Redirected to " + server.url("/r/0"));
        installDocument();
        EXPECT_EQ(docTitle, "Arrived");
    }
    // The history holds where each chain ended.
    EXPECT_EQ(history.slots[history.current].url, server.url("/r/0"));
}

TEST_F(GeminiNavigation, RedirectFailuresKeepThePage) {
    showFirstPage();
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"/r/6", "Too many redirects: " + server.url("/r/6")},
        {"/loop", "Redirect loop: " + server.url("/loop")},
        {"/web", "Redirect to another scheme: http://127.0.0.1/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(navigate(server.url(c.path)));
        EXPECT_EQ(statusMessage, c.message);
        expectFirstPageKept();
    }
}

TEST_F(GeminiNavigation, AnswersThatAreNoPageKeepThePageAndSaySo) {
    showFirstPage();
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"/missing", "51 Not found"},
        {"/busy", "44 60"},
        {"/certificate", "Client certificates are not supported: " + server.url("/certificate")},
        {"/image.png", "Not a page (image/png): :dl saves it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(navigate(server.url(c.path)));
        EXPECT_EQ(statusMessage, c.message);
        expectFirstPageKept();
        EXPECT_FALSE(promptActive);
    }
}

TEST_F(GeminiNavigation, AHookThatSaysStopCancelsTheLoad) {
    showFirstPage();
    static int calls;
    calls = 0;
    transferHook = [] { return ++calls < 3; };
    EXPECT_FALSE(navigate(server.url("/silent")));
    EXPECT_EQ(statusMessage, "Cancelled");
    EXPECT_EQ(lastLoadFailure, FetchFailure::cancelled);
    expectFirstPageKept();
}

TEST_F(GeminiNavigation, AChangedCertificateIsRefusedUntilTrusted) {
    showFirstPage();
    runCommand("trust");
    EXPECT_EQ(statusMessage, "No changed certificate to trust");

    TlsIdentity other;
    ASSERT_TRUE(other.ok());
    server.present(other);
    EXPECT_FALSE(navigate(server.url("/next.gmi")));
    EXPECT_EQ(statusMessage, "Certificate changed for 127.0.0.1: :trust to accept it");
    expectFirstPageKept();

    runCommand("trust");
    EXPECT_EQ(pageState.url, server.url("/next.gmi"));
    EXPECT_EQ(history.current, 2u);
    std::vector<KnownHost> stored = readKnownHosts(knownHostsPath()).hosts;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].hostPort, server.hostPort());
    EXPECT_EQ(stored[0].fingerprint, other.publicKeyFingerprint());
    EXPECT_TRUE(navigate(server.url("/page.gmi")));  // the new one is the known one now
}

// Nothing is asked of a server whose certificate cannot be checked, and the
// page stays.
TEST_F(GeminiNavigation, AStoreThatCannotBeReadRefusesEveryPage) {
    showFirstPage();
    std::string store = knownHostsPath();
    std::string stored = test::fileContent(store);
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0); }, "not a regular file"},
        {"folder", [&] { std::filesystem::create_directory(store); }, "a folder"},
        {"too large",
         [&] {
             std::ofstream(store) << stored;
             std::filesystem::resize_file(store, maxKnownHostsBytes + 1);
         },
         "over 16 MiB"},
        {"bad line", [&] { std::ofstream(store) << stored << "garbage\n"; }, "bad line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(store);
        c.make();
        EXPECT_FALSE(navigate(server.url("/next.gmi")));
        EXPECT_EQ(statusMessage,
                  "Cannot read known hosts (" + c.reason + "): certificates cannot be checked");
        EXPECT_EQ(lastLoadFailure, FetchFailure::certificate);
        expectFirstPageKept();
        runCommand("trust");
        EXPECT_EQ(statusMessage, "No changed certificate to trust");
    }
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(GeminiNavigation, TrustSaysWhenTheStoreCannotBeRead) {
    showFirstPage();
    TlsIdentity other;
    ASSERT_TRUE(other.ok());
    server.present(other);
    EXPECT_FALSE(navigate(server.url("/next.gmi")));
    std::string store = knownHostsPath();
    std::string stored = test::fileContent(store);
    std::ofstream(store, std::ios::app) << "garbage\n";
    runCommand("trust");
    EXPECT_EQ(statusMessage,
              "Cannot read known hosts (bad line 2): certificates cannot be checked");
    expectFirstPageKept();

    // Once the store is mended the change can still be trusted.
    std::ofstream(store) << stored;
    runCommand("trust");
    EXPECT_EQ(pageState.url, server.url("/next.gmi"));
}

// The page comes; the message says why its host is not remembered.
TEST_F(GeminiNavigation, AStoreLinkedIntoAMissingFolderIsNotFollowed) {
    std::string store = knownHostsPath();
    std::filesystem::create_directories(std::filesystem::path(store).parent_path());
    std::filesystem::create_symlink(scratch / "gone/known_hosts", store);
    ASSERT_TRUE(navigate(server.url("/page.gmi")));
    EXPECT_EQ(statusMessage, "Cannot write " + store + " (links into a missing folder " +
                                 (scratch / "gone") + "): the certificate of " + server.hostPort() +
                                 " is not stored");
    EXPECT_TRUE(std::filesystem::is_symlink(store));
    EXPECT_FALSE(std::filesystem::exists(scratch / "gone"));
}

TEST_F(GeminiNavigation, CertificatesOutsideTheirDatesAreRefused) {
    struct Case {
        test::CertificateDates dates;
        const char* message;
    } cases[] = {
        {test::CertificateDates::expired, "Certificate expired: 127.0.0.1"},
        {test::CertificateDates::notYetValid, "Certificate not yet valid: 127.0.0.1"},
    };
    for (const Case& c : cases) {
        TlsIdentity dated(c.dates);
        ASSERT_TRUE(dated.ok());
        GeminiServer other(capsule, dated);
        EXPECT_FALSE(navigate(other.url("/page.gmi")));
        EXPECT_EQ(statusMessage, c.message);
        EXPECT_EQ(lastLoadFailure, FetchFailure::certificate);
    }
}

TEST_F(GeminiNavigation, DownloadsSaveOnlyTheBodyOfASuccess) {
    settings.dldir = scratch / "saved";
    runCommand("dl " + server.url("/file.zip"));
    ASSERT_TRUE(test::waitForDownloads());
    takeThreadMessage();
    EXPECT_EQ(statusMessage, "Saved " + (scratch / "saved") + "/file.zip");
    EXPECT_EQ(test::fileContent(scratch / "saved/file.zip"), "zip bytes");

    // The status with the server's reason, or with the status's name where
    // the meta is none (a prompt, a target, seconds to wait) or missing.
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"/gone.zip", "Download failed: 51 Not found"},
        {"/certificate", "Download failed: 60 Certificate required"},
        {"/busy", "Download failed: 44 Slow down"},
        {"/bare", "Download failed: 59 Bad request"},
        {"/unnamed", "Download failed: 57 Permanent failure"},
        {"/ask", "Download failed: 10 Input"},
        {"/secret", "Download failed: 11 Sensitive input"},
        {"/r/1", "Download failed: 31 Permanent redirect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        runCommand("dl " + server.url(c.path));
        ASSERT_TRUE(test::waitForDownloads());
        takeThreadMessage();
        EXPECT_EQ(statusMessage, c.message);
        EXPECT_THAT(test::entryNames(scratch / "saved"), ElementsAre("file.zip"));
    }
}

// A header that trickles in is cut off at its deadline, for a page and for a
// download alike.
TEST_F(GeminiNavigation, ATricklingHeaderIsCutOff) {
    transferLimits.geminiHeaderTimeoutMs = 200;
    showFirstPage();
    EXPECT_FALSE(navigate(server.url("/trickle")));
    EXPECT_EQ(lastLoadFailure, FetchFailure::timedOut);
    EXPECT_EQ(statusMessage, "Timed out: 127.0.0.1");
    expectFirstPageKept();

    settings.dldir = scratch / "saved";
    runCommand("dl " + server.url("/trickle.zip"));
    ASSERT_TRUE(test::waitForDownloads());
    takeThreadMessage();
    EXPECT_EQ(statusMessage, "Download failed: trickle.zip (timed out)");
    EXPECT_THAT(test::entryNames(scratch / "saved"), testing::IsEmpty());
}

}  // namespace
}  // namespace quillmoss
