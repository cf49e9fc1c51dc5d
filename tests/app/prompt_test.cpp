#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/main_loop.h"
#include "app/message_row.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/prompt_commands.h"
#include "app/prompt_line.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "nav/history.h"
#include "nav/page_state.h"
#include "support/fake_programs.h"
#include "support/offscreen_canvas.h"
#include "support/scratch_directory.h"
#include "support/test_site.h"
#include "text/glyph_data.h"

namespace quillmoss {
namespace {

using test::OffscreenCanvas;

void pushKey(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void pushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, text, std::min(std::strlen(text), sizeof e.text.text));
    SDL_PushEvent(&e);
}

void pushRightClick() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
}

std::string clipboard() {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

TEST(RemoveLastSequence, DropsOneWholeSequence) {
    struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"ab", "a"},
        {"a\xC3\xA9", "a"},
        {"\xF0\x9F\x98\x80", ""},
        {"", ""},
        {"\x80\x80", ""},  // only continuation bytes: never more than the text
                           // holds
        {"a\xE2\x82", "a"},
    };
    for (auto c : cases) {
        removeLastSequence(c.before);
        EXPECT_EQ(c.before, c.after);
    }
}

class Prompt : public testing::Test {
  protected:
    OffscreenCanvas canvas{320, 200};
};

TEST_F(Prompt, TypingEditingAndPasteLimits) {
    ASSERT_TRUE(canvas.ok());
    openPrompt("/");
    EXPECT_TRUE(promptActive);
    pushText("caf\xC3\xA9");
    pushKey(SDLK_BACKSPACE);
    pushText("e");
    runPromptStep(renderer);
    EXPECT_EQ(promptText, "/cafe");

    pushText("0123456789012345678901234567890123456789");  // one event holds 32 bytes at most
    runPromptStep(renderer);
    EXPECT_EQ(promptText, "/cafe" + std::string("01234567890123456789012345678901"));

    openPrompt("");
    SDL_SetClipboardText(std::string(256, 'x').c_str());
    pushKey(SDLK_v, KMOD_LCTRL);
    runPromptStep(renderer);
    EXPECT_EQ(promptText, "") << "256 bytes are refused whole";
    SDL_SetClipboardText(std::string(255, 'y').c_str());
    pushKey(SDLK_v, KMOD_RCTRL);
    pushKey(SDLK_v);  // without Ctrl: nothing
    pushRightClick();
    runPromptStep(renderer);
    EXPECT_EQ(promptText, std::string(510, 'y'));
}

TEST_F(Prompt, EscapeClosesAndEnterActs) {
    ASSERT_TRUE(canvas.ok());
    openPrompt(":q");
    pushKey(SDLK_ESCAPE);
    runPromptStep(renderer);
    EXPECT_FALSE(promptActive);
    EXPECT_EQ(promptText, "");
    EXPECT_FALSE(quitRequested);

    openPrompt(":q");
    pushKey(SDLK_RETURN);
    runPromptStep(renderer);
    EXPECT_FALSE(promptActive);
    EXPECT_TRUE(quitRequested);
}

TEST_F(Prompt, QuitEventClosesThePromptAndEndsTheProgram) {
    ASSERT_TRUE(canvas.ok());
    openPrompt("typed");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runPromptStep(renderer);
    EXPECT_FALSE(promptActive);
    EXPECT_TRUE(quitRequested);
}

TEST_F(Prompt, BarCoversTheTopRowWithTheText) {
    ASSERT_TRUE(canvas.ok());
    statusBgColor = {30, 30, 30, 255};
    pageState = {"a.txt", "text/plain", "text under the bar"};
    needsLayout = true;
    openPrompt("A");
    runPromptStep(renderer);
    EXPECT_FALSE(promptDirty);
    EXPECT_EQ(canvas.pixel(319, 15), statusBgColor);
    EXPECT_EQ(canvas.pixel(319, 16), bgColor);
    EXPECT_EQ(canvas.pixel(0, 7), statusFgColor);  // 'A' row 7: ink from column 0
    EXPECT_EQ(canvas.pixel(7, 7), statusBgColor);

    // Nothing changed: the next step neither paints nor presents.
    SDL_SetRenderDrawColor(renderer, 9, 9, 9, 255);
    SDL_RenderClear(renderer);
    runPromptStep(renderer);
    EXPECT_EQ(canvas.pixel(319, 15), (SDL_Color{9, 9, 9, 255}));
}

// Whether each pixel of a top-row cell is the glyph's ink in the bars' text
// colour or the bar's background.
bool barCellShows(const OffscreenCanvas& canvas, int cell, unsigned char glyph) {
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column) {
            bool inked = glyphData8x16[glyph * 16 + row] & (0x80 >> column);
            if (canvas.pixel(cell * 8 + column, row) != (inked ? statusFgColor : statusBgColor)) {
                return false;
            }
        }
    }
    return true;
}

bool barCellFilled(const OffscreenCanvas& canvas, int cell) {
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (canvas.pixel(cell * 8 + column, row) != statusFgColor) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(Prompt, TheCaretFollowsEachTypedCharacter) {
    ASSERT_TRUE(canvas.ok());
    statusBgColor = {30, 30, 30, 255};
    statusFgColor = {250, 240, 0, 255};
    openPrompt("");
    runPromptStep(renderer);
    EXPECT_TRUE(barCellFilled(canvas, 0)) << "the caret of the empty prompt";
    const char* typed = "xy\xC3\xA9";
    const unsigned char glyphs[] = {'x', 'y', 0x82};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        pushKey(SDLK_a);  // any key: the text follows
        std::string one = k < 2 ? std::string(1, typed[k]) : std::string(typed + 2, 2);
        pushText(one.c_str());
        runPromptStep(renderer);
        for (int i = 0; i <= k; ++i) {
            EXPECT_TRUE(barCellShows(canvas, i, glyphs[i])) << i;
        }
        EXPECT_TRUE(barCellFilled(canvas, k + 1));
        EXPECT_TRUE(barCellShows(canvas, k + 2, ' '));
    }
}

TEST_F(Prompt, TheBarShowsTheLabelAndHidesSensitiveText) {
    ASSERT_TRUE(canvas.ok());
    statusBgColor = {30, 30, 30, 255};
    statusFgColor = {250, 240, 0, 255};
    openPrompt("p\xC3\xA9!");
    promptLabel = "Key?";
    promptSensitive = true;
    paintPromptBar();
    const unsigned char cells[] = {'K', 'e', 'y', '?', ' ', '*', '*', '*'};
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(barCellShows(canvas, i, cells[i])) << i;
    }
    EXPECT_TRUE(barCellFilled(canvas, 8));

    promptSensitive = false;
    paintPromptBar();
    EXPECT_TRUE(barCellShows(canvas, 5, 'p'));
    EXPECT_TRUE(barCellShows(canvas, 6, 0x82));
    EXPECT_TRUE(barCellFilled(canvas, 8));
    closePrompt();
}

TEST_F(Prompt, SlashFindsTheQuery) {
    ASSERT_TRUE(canvas.ok());
    docText = U"one word two word";
    promptText = "/word";
    submitPrompt();
    EXPECT_EQ(findStart, 4u);
    EXPECT_EQ(findQuery, "word");
}

TEST_F(Prompt, FailuresSayWhy) {
    ASSERT_TRUE(canvas.ok());
    docText = U"one word";
    struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"/zebra", "No match: zebra"},
        {"/word", ""},
        {":frob", "Unknown command: :frob"},
        {"no/such/file.txt", "Cannot open no/such/file.txt"},
        {"example.org", "Cannot open example.org"},  // no scheme: a file name
    };
    for (const auto& c : cases) {
        statusMessage.clear();
        promptText = c.text;
        submitPrompt();
        EXPECT_EQ(statusMessage, c.message) << c.text;
    }
    // 'f' repeats the query and says so when nothing more is found.
    statusMessage.clear();
    findQuery = "zebra";
    pushKey(SDLK_f);
    runBrowsingFrame();
    EXPECT_EQ(statusMessage, "No match: zebra");
}

// What follows the key that opens the prompt line, in the same frame or the
// next, belongs to the prompt: the key's own text is dropped, nothing runs
// as a browsing key.
TEST_F(Prompt, TextTypedWithTheOpeningKeyGoesToThePrompt) {
    ASSERT_TRUE(canvas.ok());
    // "gh" typed fast: the prompt holds "h" and history did not go back.
    history.current = 3;
    history.oldest = 0;
    pushKey(SDLK_g);
    pushText("g");
    pushKey(SDLK_h);
    pushText("h");
    runBrowsingFrame();
    EXPECT_TRUE(promptActive);
    EXPECT_EQ(promptText, "h");
    EXPECT_EQ(history.current, 3u);
    closePrompt();

    // ":copy url" in one burst: the ':' opens it and is its first character.
    pushText(":");
    for (const char* c : {"c", "o", "p", "y", " ", "u", "r", "l"}) {
        pushKey(SDL_Keycode(c[0]));
        pushText(c);
    }
    runBrowsingFrame();
    EXPECT_EQ(promptText, ":copy url");
    closePrompt();

    // The opening key's text arrives a frame later.
    pushKey(SDLK_F6);
    runBrowsingFrame();
    pushKey(SDLK_x);
    pushText("x");
    runPromptStep(renderer);
    EXPECT_EQ(promptText, "x");  // F6 sends no text: the next key's is kept
    closePrompt();
    pushKey(SDLK_g);
    runBrowsingFrame();
    pushText("g");
    pushKey(SDLK_a);
    pushText("a");
    runPromptStep(renderer);
    EXPECT_EQ(promptText, "a");
    closePrompt();

    // An input method sends a key's text once it has seen the key, which may
    // be after the next key: "gg" typed fast holds one 'g'.
    pushKey(SDLK_g);
    pushKey(SDLK_g);
    pushText("g");
    pushText("g");
    pushKey(SDLK_e);
    pushText("e");
    runBrowsingFrame();
    EXPECT_EQ(promptText, "ge");
    closePrompt();

    // Ctrl+f sends no text; the next key's text is kept.
    pushKey(SDLK_f, KMOD_LCTRL);
    pushKey(SDLK_w);
    pushText("w");
    runBrowsingFrame();
    EXPECT_EQ(promptText, "/w");
}

TEST(RunCommand, PageLimitAndNearMisses) {
    struct {
        const char* command;
        int maxColumns;  // -1: unchanged and no layout asked
    } cases[] = {
        {"page 120", 120},
        {"page 0", 0},
        {"page -5", 0},
        {"page abc", 0},
        {"page", 0},
        {"page  7x", 7},
        {"page 99999999999", INT_MAX},
        {"pagex", -1},
        {"page120", -1},
        {"Page 5", -1},
        {"quit", -1},
        {"q ", -1},
        {"copy", -1},
        {"copy textx", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        maxColumns = 33;
        needsLayout = false;
        quitRequested = false;
        statusMessage.clear();
        runCommand(c.command);
        EXPECT_EQ(statusMessage,
                  c.maxColumns == -1 ? "Unknown command: :" + std::string(c.command) : "")
            << c.command;
        EXPECT_EQ(maxColumns, c.maxColumns == -1 ? 33 : c.maxColumns) << c.command;
        EXPECT_EQ(needsLayout, c.maxColumns != -1) << c.command;
        EXPECT_FALSE(quitRequested) << c.command;
    }
    runCommand("q");
    EXPECT_TRUE(quitRequested);
}

TEST_F(Prompt, CopyCommandsFillTheClipboard) {
    ASSERT_TRUE(canvas.ok());
    docText = U"\u00E9\n\U0001F600";
    docText.push_back(char32_t(0x110000));  // has no UTF-8 form: skipped
    runCommand("copy text");
    EXPECT_EQ(clipboard(), "\xC3\xA9\n\xF0\x9F\x98\x80");
    pageState.url = "page.txt#frag";
    runCommand("copy url");
    EXPECT_EQ(clipboard(), "page.txt#frag");
}

TEST_F(Prompt, EnterOnAnAddressNavigatesAndOnAPathOpensTheFile) {
    ASSERT_TRUE(canvas.ok());
    test::TestSite site;
    ASSERT_TRUE(site.ok());
    promptText = site.url("/typed.txt");
    submitPrompt();
    EXPECT_EQ(pageState.url, site.url("/typed.txt"));
    EXPECT_TRUE(titleChanged);

    titleChanged = false;
    std::string path = std::filesystem::relative(QUILLMOSS_PAGES "/example.txt").string();
    promptText = path;
    submitPrompt();
    EXPECT_EQ(pageState.url, path);
    EXPECT_TRUE(titleChanged) << "the title follows an opened file too";

    // Neither an address nor an existing path: ignored, never resolved.
    for (const char* text : {"example.md", "127.0.0.1", "ftp://h/x.txt"}) {
        promptText = text;
        submitPrompt();
        EXPECT_EQ(pageState.url, path) << text;
    }
}

// Every way a person names a local file on the prompt line opens it as a
// visit: a history entry, shown from the top. A '/' text that names no file
// stays a find query.
TEST_F(Prompt, TypedPathsOpenLikeFollowedLinks) {
    ASSERT_TRUE(canvas.ok());
    test::ScratchDirectory dir;
    ASSERT_TRUE(dir.ok());
    std::ofstream(dir / "notes.md") << "# Notes\nfind me\n";
    std::ofstream(dir / "caf\xC3\xA9 menu.txt") << "menu\n";
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", dir.path().c_str(), 1);
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const struct {
        std::string typed;
        std::string opened;  // the page's address afterwards; empty: a find
    } cases[] = {
        {dir / "notes.md", dir / "notes.md"},
        {"~/notes.md", dir / "notes.md"},
        {"notes.md", "notes.md"},
        {"file://" + (dir / "notes.md"), dir / "notes.md"},
        {"file://" + dir.path().string() + "/caf%C3%A9%20menu.txt", dir / "caf\xC3\xA9 menu.txt"},
        {"  " + (dir / "notes.md") + "\r\n", dir / "notes.md"},
        {"/find me", ""},
        {"/" + (dir / "missing.md"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        pageState = {"start.txt", "text/plain", "start"};
        needsLayout = true;
        installDocument();
        history = {};
        scrollY = 99;
        findQuery.clear();
        promptText = c.typed;
        submitPrompt();
        if (c.opened.empty()) {
            EXPECT_EQ(pageState.url, "start.txt");
            EXPECT_FALSE(findQuery.empty());
            continue;
        }
        EXPECT_EQ(pageState.url, c.opened);
        EXPECT_EQ(scrollY, 0);
        EXPECT_EQ(history.current, 1u);
        EXPECT_EQ(history.slots[0].url, "start.txt");
        EXPECT_EQ(history.slots[1].url, c.opened);
    }
    std::filesystem::current_path(before);
    ::setenv("HOME", home.c_str(), 1);
}

TEST(RunCommand, NewAndOpenStartProgramsWithoutAShell) {
    test::FakePrograms fakes;
    programPath = fakes.addProgram("browser");
    runCommand("newx");
    runCommand("new ");
    EXPECT_FALSE(fakes.started("browser"));
    runCommand("new http://a/b c");
    std::optional<test::ProgramRun> run = fakes.waitForStart("browser");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->arguments, (std::vector<std::string>{"http://a/b", "c"}));
    fakes.release();

    std::string file = QUILLMOSS_PAGES "/example.md";
    testing::internal::CaptureStdout();
    runCommand("open  \t" + file + " \r\n");
    runCommand("open   ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Open " + file + "\n");
    std::optional<test::ProgramRun> opened = fakes.waitForStart("xdg-open");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->arguments, std::vector<std::string>{file});
    fakes.release();
}

}  // namespace
}  // namespace quillmoss
