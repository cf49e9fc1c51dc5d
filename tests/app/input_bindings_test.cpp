// Tests of the key and pointer bindings of the browsing frame.

#include "app/input_bindings.h"
#include "app/hit_test.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/page_view.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "nav/history.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "support/fake_programs.h"
#include "support/offscreen_canvas.h"
#include "support/test_site.h"

namespace quillmoss {
namespace {

using test::OffscreenCanvas;

SDL_KeyboardEvent key(SDL_Keycode code, Uint16 mod = 0,
                      SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.keysym.sym = code;
    e.keysym.mod = mod;
    e.keysym.scancode = scancode;
    return e;
}

SDL_MouseWheelEvent wheel(Sint32 y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_MouseWheelEvent e{};
    e.type = SDL_MOUSEWHEEL;
    e.y = y;
    e.direction = direction;
    return e;
}

std::string clipboard() {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void install(std::string url, std::string body) {
    pageState = {std::move(url), "text/plain", std::move(body)};
    needsLayout = true;
    installDocument();
}

// A 640 x 480 window over a page of 100 rows, 8 x 16 cells.
class Bindings : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.ok());
        std::string body;
        for (int row = 0; row < 100; ++row) {
            body += "row " + std::to_string(row) + "\n";
        }
        install("page.txt", body);
        scrollY = 320;
    }
    OffscreenCanvas canvas{640, 480, true};
};

TEST_F(Bindings, ScrollKeys) {
    struct {
        SDL_Keycode key;
        Uint16 mod;
        int scrollY;
    } cases[] = {
        {SDLK_j, 0, 336},
        {SDLK_j, KMOD_LCTRL, 336},  // an unmentioned modifier is ignored
        {SDLK_j, KMOD_LSHIFT, 800},
        {SDLK_k, 0, 304},
        {SDLK_k, KMOD_RSHIFT, -160},
        {SDLK_SPACE, 0, 800},
        {SDLK_SPACE, KMOD_LSHIFT, -160},
        {SDLK_DOWN, 0, 336},
        {SDLK_UP, 0, 304},
        {SDLK_PAGEDOWN, 0, 800},
        {SDLK_PAGEUP, 0, -160},
        {SDLK_HOME, 0, 0},
        {SDLK_l, KMOD_LSHIFT, 0},
        {SDLK_END, 0, 1600 - 480},
        {SDLK_h, KMOD_LSHIFT, 1600 - 480},
        {SDLK_a, 0, 320},  // unbound
    };
    for (const auto& c : cases) {
        scrollY = 320;
        scrollX = 5;
        needsRedraw = false;
        handleKeyDown(key(c.key, c.mod));
        EXPECT_EQ(scrollY, c.scrollY) << SDL_GetKeyName(c.key) << " " << c.mod;
        EXPECT_EQ(needsRedraw, c.key != SDLK_a) << SDL_GetKeyName(c.key);
    }
}

TEST_F(Bindings, EndOnAShortPageMovesItDown) {
    install("short.txt", "one\ntwo\n");
    handleKeyDown(key(SDLK_h, KMOD_LSHIFT));
    EXPECT_EQ(scrollY, 32 - 480);
    EXPECT_EQ(scrollX, 0);
}

TEST_F(Bindings, ZoomDoublesAndHalvesWithinLimits) {
    struct {
        int from;
        SDL_Keycode key;
        Uint16 mod;
        int to;
    } cases[] = {
        {48, SDLK_PLUS, KMOD_LCTRL, 96},
        {49, SDLK_PLUS, KMOD_LCTRL, 49},
        {16, SDLK_MINUS, KMOD_RCTRL, 8},
        {15, SDLK_MINUS, KMOD_LCTRL, 15},
        {16, SDLK_PLUS, 0, 16},
        {16, SDLK_MINUS, 0, 16},
        // Keys that type '+' and '-' on other keyboards, and the keypad's.
        {16, SDLK_KP_PLUS, KMOD_LCTRL, 32},
        {16, SDLK_EQUALS, KMOD_LCTRL | KMOD_LSHIFT, 32},
        {16, SDLK_EQUALS, KMOD_LCTRL, 32},
        {16, SDLK_KP_MINUS, KMOD_LCTRL, 8},
        {16, SDLK_EQUALS, 0, 16},
    };
    for (const auto& c : cases) {
        cellWidth = cellHeight = c.from;
        needsLayout = false;
        handleKeyDown(key(c.key, c.mod));
        EXPECT_EQ(cellWidth, c.to) << c.from << " " << SDL_GetKeyName(c.key);
        EXPECT_EQ(cellHeight, c.to);
        EXPECT_EQ(needsLayout, c.from != c.to);
    }
    // The default cell goes 8 x 16 -> 16 x 32 -> 32 x 64 and refuses to shrink.
    cellWidth = 8;
    cellHeight = 16;
    handleKeyDown(key(SDLK_MINUS, KMOD_LCTRL));
    EXPECT_EQ(cellHeight, 16);
    handleKeyDown(key(SDLK_PLUS, KMOD_LCTRL));
    handleKeyDown(key(SDLK_PLUS, KMOD_LCTRL));
    handleKeyDown(key(SDLK_PLUS, KMOD_LCTRL));
    EXPECT_EQ(cellWidth, 32);
    EXPECT_EQ(cellHeight, 64);
}

TEST_F(Bindings, EscapeClearsFocusAndFindAtOnce) {
    install("page.txt", "see http://a/ and a word");
    focusedLink = 0;
    findStart = 18;
    findEnd = 22;
    needsRedraw = false;
    handleKeyDown(key(SDLK_ESCAPE));
    EXPECT_EQ(focusedLink, -1);
    EXPECT_EQ(findStart, noMatch);
    EXPECT_EQ(findEnd, noMatch);
    EXPECT_TRUE(needsRedraw);
}

TEST_F(Bindings, WheelScrollsThreeLinesPerEvent) {
    struct {
        Sint32 y;
        Uint32 direction;
        int scrollY;
    } cases[] = {
        {5, SDL_MOUSEWHEEL_NORMAL, 320 - 48},  {-1, SDL_MOUSEWHEEL_NORMAL, 320 + 48},
        {5, SDL_MOUSEWHEEL_FLIPPED, 320 + 48}, {-2, SDL_MOUSEWHEEL_FLIPPED, 320 - 48},
        {0, SDL_MOUSEWHEEL_NORMAL, 320},       {1, 7, 320},
    };
    for (const auto& c : cases) {
        scrollY = 320;
        handleMouseWheel(wheel(c.y, c.direction));
        EXPECT_EQ(scrollY, c.scrollY) << c.y << " " << c.direction;
    }
}

TEST_F(Bindings, KeysThatOpenThePrompt) {
    install("http://h/dir/page.txt", "go http://a/ or ../up.txt");
    docLinks.push_back({19, 25, "../up.txt", ""});
    struct {
        SDL_Keycode key;
        Uint16 mod;
        int focus;
        const char* text;
    } cases[] = {
        {SDLK_g, 0, -1, ""},
        {SDLK_g, KMOD_LSHIFT, -1, ""},
        {SDLK_F6, 0, -1, ""},
        {SDLK_f, KMOD_LCTRL, -1, "/"},
        {SDLK_F3, 0, -1, "/"},  // no saved query
        {SDLK_d, KMOD_LCTRL, -1, ":dl "},
        {SDLK_d, KMOD_LCTRL | KMOD_LSHIFT, -1, ":dlopen "},
        {SDLK_d, KMOD_LCTRL, 0, ":dl http://a/"},
        {SDLK_d, KMOD_LCTRL | KMOD_RSHIFT, 1, ":dlopen http://h/up.txt"},
    };
    for (const auto& c : cases) {
        promptActive = false;
        promptText = "old";
        focusedLink = c.focus;
        handleKeyDown(key(c.key, c.mod));
        EXPECT_TRUE(promptActive) << SDL_GetKeyName(c.key);
        EXPECT_EQ(promptText, c.text) << SDL_GetKeyName(c.key);
    }
    for (const char* typed : {"/", ":"}) {
        promptActive = false;
        SDL_TextInputEvent e{};
        e.type = SDL_TEXTINPUT;
        e.text[0] = typed[0];
        handleTextInput(e);
        EXPECT_TRUE(promptActive);
        EXPECT_EQ(promptText, typed);
    }
    promptActive = false;
    SDL_TextInputEvent other{};
    other.type = SDL_TEXTINPUT;
    other.text[0] = 'x';
    handleTextInput(other);
    EXPECT_FALSE(promptActive);
}

TEST_F(Bindings, FindKeysRepeatTheSavedQuery) {
    install("page.txt", "ab ab ab");
    findQuery = "ab";
    handleKeyDown(key(SDLK_F3));
    EXPECT_EQ(findStart, 0u);
    handleKeyDown(key(SDLK_f));
    EXPECT_EQ(findStart, 3u);
    handleKeyDown(key(SDLK_f, KMOD_LSHIFT));
    EXPECT_EQ(findStart, 0u);
    handleKeyDown(key(SDLK_F3, KMOD_LSHIFT));
    EXPECT_EQ(findStart, 6u);
    EXPECT_FALSE(promptActive);
}

TEST_F(Bindings, TabAndNMoveTheFocus) {
    install("page.txt", "http://a/ http://b/ http://c/");
    handleKeyDown(key(SDLK_TAB));
    EXPECT_EQ(focusedLink, 0);
    handleKeyDown(key(SDLK_n));
    EXPECT_EQ(focusedLink, 1);
    handleKeyDown(key(SDLK_TAB, KMOD_LSHIFT));
    EXPECT_EQ(focusedLink, 0);
    handleKeyDown(key(SDLK_n, KMOD_LSHIFT));
    EXPECT_EQ(focusedLink, 2);
}

TEST_F(Bindings, CtrlCCopiesTheResolvedFocusedLink) {
    install("http://h/dir/page.txt", "x");
    docLinks = {{0, 1, "../a.txt", ""}, {0, 1, "http://[bad", ""}};
    SDL_SetClipboardText("before");
    handleKeyDown(key(SDLK_c));              // without Ctrl: nothing
    handleKeyDown(key(SDLK_c, KMOD_LCTRL));  // no focus: nothing
    EXPECT_EQ(clipboard(), "before");
    focusedLink = 0;
    handleKeyDown(key(SDLK_c, KMOD_LCTRL));
    EXPECT_EQ(clipboard(), "http://h/a.txt");
    focusedLink = 1;  // does not resolve: the clipboard is emptied
    handleKeyDown(key(SDLK_c, KMOD_LCTRL));
    EXPECT_EQ(clipboard(), "");
}

TEST_F(Bindings, HitTestMapsPixelsToVisibleCells) {
    install("page.txt", "ab\ncd");
    scrollY = 0;
    scrollX = 0;
    struct {
        int x;
        int y;
        std::uint64_t index;
    } cases[] = {{0, 0, 0},  {7, 15, 0}, {8, 0, 1},        {15, 15, 1},     {16, 0, noMatch},
                 {0, 16, 3}, {9, 20, 4}, {0, 32, noMatch}, {-1, 0, noMatch}};
    for (const auto& c : cases) {
        EXPECT_EQ(pixelToTextIndex(c.x, c.y), c.index) << c.x << "," << c.y;
    }
    scrollY = 100;  // row 0 is off screen now, so it is never hit
    EXPECT_EQ(pixelToTextIndex(0, 0), noMatch);
    docText.clear();
    EXPECT_EQ(pixelToTextIndex(0, 0), noMatch);
}

TEST_F(Bindings, HoverFocusesAndLeavingKeepsTheFocus) {
    install("page.txt", "text http://a/ more http://b/");
    scrollY = 0;
    SDL_MouseMotionEvent move{};
    move.type = SDL_MOUSEMOTION;
    move.x = 20 * 8 + 3;  // over the second link
    move.y = 5;
    needsRedraw = false;
    handleMouseMotion(move);
    EXPECT_EQ(focusedLink, 1);
    EXPECT_TRUE(needsRedraw);
    move.x = 2;  // over plain text
    handleMouseMotion(move);
    EXPECT_EQ(focusedLink, 1);
}

class BindingsOnline : public Bindings {
  protected:
    test::TestSite site;
};

TEST_F(BindingsOnline, ClickFollowsTheFocusedLinkAndHistoryKeysMove) {
    ASSERT_TRUE(site.ok());
    ASSERT_TRUE(navigate(site.url("/one.txt")));
    installDocument();
    docText = U"AAAA BBBB";
    docLinks = {{0, 4, site.url("/a.txt"), ""}, {5, 9, site.url("/b.txt"), ""}};
    scrollY = 0;
    focusedLink = 1;  // Tab moved the focus while the pointer rests on link 0
    SDL_MouseButtonEvent click{};
    click.type = SDL_MOUSEBUTTONUP;
    click.button = SDL_BUTTON_LEFT;
    click.x = 2;
    click.y = 2;
    handleMouseButtonUp(click);
    EXPECT_EQ(pageState.url, site.url("/b.txt"));
    EXPECT_TRUE(titleChanged);
    installDocument();

    handleKeyDown(key(SDLK_h));  // back
    EXPECT_EQ(pageState.url, site.url("/one.txt"));
    installDocument();
    handleKeyDown(key(SDLK_l));  // no focus: forward
    EXPECT_EQ(pageState.url, site.url("/b.txt"));
    installDocument();
    handleKeyDown(key(SDLK_LEFT));
    EXPECT_EQ(pageState.url, site.url("/one.txt"));
    installDocument();
    handleKeyDown(key(SDLK_RIGHT));
    EXPECT_EQ(pageState.url, site.url("/b.txt"));
    installDocument();

    SDL_MouseButtonEvent extra{};
    extra.type = SDL_MOUSEBUTTONUP;
    extra.button = SDL_BUTTON_X1;
    handleMouseButtonUp(extra);
    EXPECT_EQ(pageState.url, site.url("/one.txt"));
    installDocument();
    extra.button = SDL_BUTTON_X2;
    handleMouseButtonUp(extra);
    EXPECT_EQ(pageState.url, site.url("/b.txt"));
}

TEST_F(BindingsOnline, ReturnAndLFollowTheFocusAndRReloads) {
    ASSERT_TRUE(site.ok());
    ASSERT_TRUE(navigate(site.url("/start.txt")));
    installDocument();
    docLinks = {{0, 1, "/next.txt", ""}};
    focusedLink = 0;
    handleKeyDown(key(SDLK_RETURN));
    EXPECT_EQ(pageState.url, site.url("/next.txt"));
    EXPECT_EQ(pageState.body, "page /next.txt #1");
    handleKeyDown(key(SDLK_r));
    EXPECT_EQ(pageState.body, "page /next.txt #2");
    handleKeyDown(key(SDLK_F5));
    EXPECT_EQ(pageState.body, "page /next.txt #3");
    installDocument();
    docLinks = {{0, 1, "/last.txt", ""}};
    focusedLink = 0;
    handleKeyDown(key(SDLK_l));
    EXPECT_EQ(pageState.url, site.url("/last.txt"));
    installDocument();
    docLinks = {{0, 1, "/f12.txt", ""}};
    focusedLink = 0;
    handleKeyDown(key(SDLK_F12));
    EXPECT_EQ(pageState.url, site.url("/f12.txt"));
    installDocument();
    docLinks = {{0, 1, "/keypad.txt", ""}};
    focusedLink = 0;
    handleKeyDown(key(SDLK_KP_ENTER));
    EXPECT_EQ(pageState.url, site.url("/keypad.txt"));
}

// On a Russian layout 'j' arrives as the Cyrillic letter of its key: the
// key's place decides. Latin letters keep their own meaning wherever they
// are (a French 'a' is where a US 'q' is).
TEST_F(Bindings, LettersOfOtherScriptsActByTheirKeysPlace) {
    const struct {
        SDL_Keycode code;
        SDL_Scancode place;
        int scrollY;
    } cases[] = {
        {0x043E, SDL_SCANCODE_J, 336},        // Cyrillic o on the j key
        {0x043B, SDL_SCANCODE_K, 304},        // Cyrillic el on the k key
        {0x03BE, SDL_SCANCODE_J, 336},        // Greek xi on the j key
        {SDLK_j, SDL_SCANCODE_Q, 336},        // a Latin j anywhere
        {0x00E9, SDL_SCANCODE_2, 320},        // French e-acute on the 2 key: no binding
        {0x043E, SDL_SCANCODE_UNKNOWN, 320},  // no known place: nothing
    };
    for (const auto& c : cases) {
        scrollY = 320;
        handleKeyDown(key(c.code, 0, c.place));
        EXPECT_EQ(scrollY, c.scrollY) << std::hex << c.code;
    }
}

TEST_F(Bindings, RightClickCopiesAndNewWindowKeysStartTheProgram) {
    test::FakePrograms fakes;
    programPath = fakes.addProgram("browser");
    install("http://h/page.txt", "AAAA");
    docLinks = {{0, 4, "x.txt", ""}};
    focusedLink = 0;
    scrollY = 0;
    SDL_MouseButtonEvent click{};
    click.type = SDL_MOUSEBUTTONUP;
    click.button = SDL_BUTTON_RIGHT;
    click.x = 2;
    click.y = 2;
    handleMouseButtonUp(click);
    EXPECT_EQ(clipboard(), "http://h/x.txt");
    EXPECT_EQ(pageState.url, "http://h/page.txt");

    handleKeyDown(key(SDLK_n, KMOD_LCTRL));
    std::optional<test::ProgramRun> run = fakes.waitForStart("browser");
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->arguments.empty());
    fakes.release();
}

TEST_F(Bindings, FullScreenTogglesAndReadsTheSizeBack) {
    handleKeyDown(key(SDLK_F11));
    EXPECT_TRUE(fullscreen);
    needsLayout = false;
    handleKeyDown(key(SDLK_F11));
    EXPECT_FALSE(fullscreen);
    EXPECT_TRUE(needsLayout);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mainWindow, &w, &h);
    EXPECT_EQ(windowWidth, w);
    EXPECT_EQ(viewportWidth, w);
    EXPECT_EQ(viewportHeight, h);
}

// Nothing clamps the scroll position, but it stays an int: a page as tall
// as the int range and keys pressed past either end stop there.
TEST_F(Bindings, ScrollingStopsAtTheEndsOfTheIntRange) {
    docBounds = {0, 0, 640, INT_MAX};
    handleKeyDown(key(SDLK_END));
    EXPECT_EQ(scrollY, INT_MAX - 480);
    handleKeyDown(key(SDLK_PAGEDOWN));
    handleKeyDown(key(SDLK_PAGEDOWN));
    EXPECT_EQ(scrollY, INT_MAX);
    handleMouseWheel(wheel(-1));
    EXPECT_EQ(scrollY, INT_MAX);
    SDL_MouseMotionEvent motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.x = 600;
    motion.y = 400;
    handleMouseMotion(motion);  // a document pixel past the int range hits nothing
    EXPECT_EQ(focusedLink, -1);

    scrollY = INT_MIN + 10;
    handleKeyDown(key(SDLK_UP));
    EXPECT_EQ(scrollY, INT_MIN);
    handleKeyDown(key(SDLK_SPACE, KMOD_LSHIFT));
    EXPECT_EQ(scrollY, INT_MIN);
}

}  // namespace
}  // namespace quillmoss
