// The prompt line over a small page: typed text, pastes, Backspace, Escape
// and Enter through the prompt's event handler (and the browsing keys that
// open it), and the submission of any text and command. Input: a byte
// choosing the page, then operations, each a byte and some with a
// length-prefixed field (or a key byte) after it.
//
// Nothing leaves the machine and nothing is started: PATH is an empty
// directory, the program path names no file, downloads go to a scratch
// directory, every address is refused unless its host is 127.0.0.1 and then
// pointed at the target's own server, and file paths are taken inside the
// scratch directory.

#include <curl/curl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/main_loop.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/prompt_commands.h"
#include "app/prompt_line.h"
#include "app/settings.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "fuzz_input.h"
#include "nav/page_state.h"
#include "net/url.h"
#include "software_renderer.h"
#include "support/fresh_state.h"
#include "support/loopback_server.h"
#include "support/scratch_directory.h"

namespace quillmoss::fuzz {
namespace {

constexpr std::size_t maxTextInputBytes = SDL_TEXTINPUTEVENT_TEXT_SIZE;
constexpr std::size_t maxPasteBytes = 255;

test::ScratchDirectory& scratch() {
    static test::ScratchDirectory instance;
    return instance;
}

std::string pagePath(const char* name) {
    return scratch() / name;
}

std::string scratchHtml(int port) {
    std::string here = "127.0.0.1:" + std::to_string(port);
    return "<title>Scratch</title><p><a href=\"next.html\">next</a> <a href=\"page.txt\">text</a> "
           "<a href=\"gopher://" +
           here + "/1/menu\">menu</a> <a href=\"http://" + here +
           "/file.bin\">file</a> <a href=\"#end\">end</a></p><pre>\n\n\n</pre><p id=end>end</p>";
}

std::string serverAnswer(const test::LoopbackRequest& request, int port) {
    std::string here = "127.0.0.1\t" + std::to_string(port);
    if (request.method.empty()) {
        return "iA menu\t\t(NULL)\t0\r\n0text\t/t.txt\t" + here + "\r\n1menu\t/menu\t" + here +
               "\r\n.\r\n";
    }
    test::HttpAnswer answer;
    if (request.target.ends_with(".html")) {
        answer.contentType = "text/html";
        answer.body = scratchHtml(port);
    } else if (request.target.ends_with(".txt")) {
        answer.contentType = "text/plain";
        answer.body = "plain text\nhttp://127.0.0.1:" + std::to_string(port) + "/next.html\n";
    } else {
        answer.contentType = "application/octet-stream";
        answer.body = "\x01\x02";
    }
    return test::httpAnswer(request, answer);
}

test::LoopbackServer& server() {
    static test::LoopbackServer instance([](const test::LoopbackRequest& request) {
        return serverAnswer(request, server().port());
    });
    return instance;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The environment that keeps every run inside the machine and the scratch
// directory, set once.
bool confine() {
    if (!scratch().ok() || !server().ok()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directory(pagePath("bin"), error);
    std::filesystem::create_directory(pagePath("downloads"), error);
    std::filesystem::create_directory(pagePath("dir.md"), error);
    writeFile(pagePath("page.html"), scratchHtml(server().port()));
    writeFile(pagePath("page.txt"), "a page\nof text\n");
    // A transfer to anything but 127.0.0.1 would go through a proxy that
    // does not exist, should one slip past the checks below.
    std::string proxy = "http://127.0.0.1:" + std::to_string(test::closedPort());
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // the clipboard needs video
    return setenv("PATH", pagePath("bin").c_str(), 1) == 0 &&
           setenv("ALL_PROXY", proxy.c_str(), 1) == 0 && setenv("NO_PROXY", "127.0.0.1", 1) == 0 &&
           SDL_Init(SDL_INIT_VIDEO) == 0;
}

struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// url pointed at our server when libcurl, reading it as a transfer would,
// finds the host 127.0.0.1; none otherwise, and none for a Gopher link to a
// web page (whose own address would be fetched unchecked).
std::optional<std::string> loopbackUrl(const std::string& url) {
    std::unique_ptr<CURLU, UrlFree> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(),
                           CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    char* host = nullptr;
    bool local = curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                 std::strcmp(host, "127.0.0.1") == 0;
    curl_free(host);
    std::string port = std::to_string(server().port());
    char* rewritten = nullptr;
    if (!local || curl_url_set(u.get(), CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK ||
        curl_url_get(u.get(), CURLUPART_URL, &rewritten, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    std::string out(rewritten);
    curl_free(rewritten);
    std::string path;
    urlPath(out, path);
    if (out.starts_with("gopher") && path.starts_with("/hURL:")) {
        return std::nullopt;
    }
    return out;
}

// A command as runCommand would act on it, confined like loopbackUrl.
std::optional<std::string> confinedCommand(const std::string& command) {
    for (std::string verb : {"dl ", "dlopen "}) {
        if (command.starts_with(verb)) {
            std::optional<std::string> url = loopbackUrl(command.substr(verb.size()));
            return url ? std::optional(verb + *url) : std::nullopt;
        }
    }
    return command;
}

// A prompt text as submitPrompt would act on it, confined: addresses as
// loopbackUrl, file paths made to lead into the scratch directory.
std::optional<std::string> confinedText(const std::string& text) {
    if (text.starts_with(':')) {
        std::optional<std::string> command = confinedCommand(text.substr(1));
        return command ? std::optional(":" + *command) : std::nullopt;
    }
    if (text.empty() || text.starts_with('/')) {
        return text;
    }
    if (isSupportedUrl(text)) {
        return loopbackUrl(text);
    }
    if (text.find("..") != std::string::npos) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path inside =
        std::filesystem::relative(scratch().path() / text, std::filesystem::current_path(), error);
    if (error || inside.empty()) {
        return std::nullopt;
    }
    return inside.string();
}

void setClipboard(std::string_view bytes) {
    SDL_SetClipboardText(std::string(bytes).c_str());
}

// An event as the frame of the current mode handles it.
void dispatch(const SDL_Event& event) {
    if (promptActive) {
        handlePromptEvent(event);
    } else {
        handleBrowsingEvent(event);
    }
}

void pressKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    dispatch(event);
}

// The keys that open the prompt, fill it, start programs or follow links.
constexpr SDL_Keycode browsingKeys[] = {SDLK_g,   SDLK_F6, SDLK_f,  SDLK_d,      SDLK_n,
                                        SDLK_TAB, SDLK_c,  SDLK_F3, SDLK_RETURN, SDLK_LEFT};

constexpr Uint16 modifiers[] = {KMOD_NONE, KMOD_LCTRL, KMOD_LSHIFT, KMOD_LCTRL | KMOD_LSHIFT};

// The rest of a frame after its events: layout, paint, prompt bar.
void finishFrame() {
    if (needsLayout) {
        installDocument();
    }
    if (needsRedraw) {
        paintPage();
    }
    if (promptActive) {
        paintPromptBar();
    }
}

void checkState() {
    FUZZ_CHECK(promptActive || promptText.empty());
    for (const Link& link : docLinks) {
        FUZZ_CHECK(link.start <= link.end && link.end <= docText.size());
    }
    FUZZ_CHECK(focusedLink == -1 ||
               (focusedLink >= 0 && std::size_t(focusedLink) < docLinks.size()));
    if (findStart == noMatch) {
        FUZZ_CHECK(findEnd == noMatch);
    } else {
        FUZZ_CHECK(findStart < findEnd && findEnd <= docText.size());
    }
}

void installScratchPage(std::uint8_t choice) {
    switch (choice % 3) {
        case 0:
            pageState.url = server().url("http", "/start.html");
            pageState.contentType = "text/html";
            pageState.body = scratchHtml(server().port());
            break;
        case 1:
            pageState.url = server().url("http", "/start.txt");
            pageState.contentType = "text/plain";
            pageState.body = "text\nwith a link: " + server().url("http", "/next.html") + "\n";
            break;
        default:
            pageState.url = pagePath("page.html");  // its links name files beside it
            pageState.contentType = "text/html";
            pageState.body = scratchHtml(server().port());
            break;
    }
    needsLayout = true;
    installDocument();
}

void setUp() {
    settings.dldir = pagePath("downloads");
    programPath = pagePath("no-such-program");
    viewportWidth = windowWidth;
    viewportHeight = windowHeight;
    pageFont = promptFont = statusFont = builtInFont(false);
    std::error_code error;
    std::vector<std::filesystem::path> downloaded;
    for (std::filesystem::directory_iterator it(pagePath("downloads"), error), end;
         !error && it != end; it.increment(error)) {
        downloaded.push_back(it->path());
    }
    for (const std::filesystem::path& path : downloaded) {
        std::filesystem::remove_all(path, error);
    }
}

}  // namespace
}  // namespace quillmoss::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    using namespace quillmoss::fuzz;
    static const bool confined = confine();
    if (!confined) {
        fail("the scratch directory, the server or the video subsystem did not start", __FILE__,
             __LINE__);
    }
    test::resetState();  // waits for the downloads of the previous input
    setUp();
    std::string_view input = asText(data, size);
    installScratchPage(takeByte(input));

    while (!input.empty()) {
        std::uint8_t op = takeByte(input);
        std::string before = promptText;
        bool wasActive = promptActive;
        std::size_t growth = 0;
        SDL_Event event{};
        switch (op % 10) {
            case 0: {
                std::string_view text = takeField(input);
                event.type = SDL_TEXTINPUT;
                // Thirty-two bytes fill the event with no terminator.
                std::memcpy(event.text.text, text.data(), std::min(text.size(), maxTextInputBytes));
                growth = maxTextInputBytes;
                dispatch(event);
                break;
            }
            case 1:
                setClipboard(takeLongField(input));
                growth = maxPasteBytes;
                pressKey(SDLK_v, op & 0x80 ? KMOD_RCTRL : KMOD_LCTRL);
                break;
            case 2:
                setClipboard(takeLongField(input));
                growth = maxPasteBytes;
                event.type = SDL_MOUSEBUTTONUP;
                event.button.button = SDL_BUTTON_RIGHT;
                // Only the prompt's paste: the browsing frame maps the
                // pointer through the window, and a renderer over a surface
                // has none (the mapping gives NaN).
                if (wasActive) {
                    dispatch(event);
                }
                break;
            case 3:
                pressKey(SDLK_BACKSPACE, KMOD_NONE);
                FUZZ_CHECK(!wasActive || before.empty() ||
                           (promptText.size() < before.size() && before.starts_with(promptText)));
                break;
            case 4:
                pressKey(SDLK_ESCAPE, KMOD_NONE);
                break;
            case 5:
                if (wasActive) {
                    std::optional<std::string> text = confinedText(promptText);
                    if (!text) {
                        break;
                    }
                    promptText = *text;
                    before = promptText;
                }
                pressKey(SDLK_RETURN, KMOD_NONE);
                FUZZ_CHECK(!wasActive || (!promptActive && promptText.empty()));
                break;
            case 6:
                if (std::uint8_t key = takeByte(input); !wasActive) {
                    pressKey(browsingKeys[key % std::size(browsingKeys)], modifiers[key / 64]);
                    growth = 1024;  // may open the prompt with a link's address
                }
                break;
            case 7:
                openPrompt(std::string(takeField(input)));
                growth = 256;
                FUZZ_CHECK(promptActive);
                break;
            case 8:
                if (std::optional<std::string> text = confinedText(std::string(takeField(input)))) {
                    std::string saved = promptText;
                    promptText = *text;
                    submitPrompt();
                    promptText = saved;
                }
                break;
            default:
                if (std::optional<std::string> c = confinedCommand(std::string(takeField(input)))) {
                    runCommand(*c);
                }
                break;
        }
        FUZZ_CHECK(promptText.size() <= before.size() + growth);
        finishFrame();
        checkState();
    }
    return 0;
}
