// Tests of start-up settings and the browsing frame.

#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/load_pump.h"
#include "app/message_row.h"
#include "app/painter.h"
#include "app/prompt_line.h"
#include "app/settings.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "nav/page_state.h"
#include "support/fresh_state.h"
#include "support/offscreen_canvas.h"

namespace quillmoss {
namespace {

using test::OffscreenCanvas;

void pushResize(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    e.window.data1 = w;
    e.window.data2 = h;
    SDL_PushEvent(&e);
}

TEST(MainLoop, StartUpGivesAnEightBySixteenCellWithOneFontForAllRoles) {
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(cellWidth, 8);
    EXPECT_EQ(cellHeight, 16);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(pageFont, fonts[0].get());
    EXPECT_EQ(promptFont, pageFont);
    EXPECT_EQ(statusFont, pageFont);
}

TEST(MainLoop, SettingsChooseTheFontAndTheCellSize) {
    struct {
        std::optional<std::pair<int, int>> charSize;
        std::optional<int> fontscale;
        std::optional<FontType> fontType;
        int cellWidth;
        int cellHeight;
    } cases[] = {
        {std::pair{10, 20}, std::nullopt, std::nullopt, 10, 20},
        {std::pair{4, 4}, std::nullopt, std::nullopt, 8, 16},  // the font's cell is the lower bound
        {std::nullopt, 2, std::nullopt, 16, 32},
        {std::pair{20, 20}, 2, std::nullopt, 20, 32},
        {std::nullopt, std::nullopt, FontType::cga, 8, 8},
        {std::nullopt, 3, FontType::cga, 24, 24},
        {std::nullopt, std::nullopt, FontType::vga, 8, 16},
        {std::nullopt, 1 << 30, std::nullopt, 8, 16},   // a factor that would overflow is ignored
        {std::nullopt, 256, std::nullopt, 2048, 4096},  // the largest cell
        {std::nullopt, 257, std::nullopt, 8, 16},       // past it: ignored
    };
    for (const auto& c : cases) {
        test::resetState();
        settings.charSize = c.charSize;
        settings.fontscale = c.fontscale;
        if (c.fontType) {
            settings.font = FontSetting{*c.fontType, {}, 0};
        }
        OffscreenCanvas canvas(64, 64);
        ASSERT_TRUE(canvas.ok());
        const bool cga = c.fontType == FontType::cga;
        EXPECT_EQ(cellWidth, c.cellWidth) << int(c.fontType.value_or(FontType{}));
        EXPECT_EQ(cellHeight, c.cellHeight) << int(c.fontType.value_or(FontType{}));
        EXPECT_EQ(fonts.size(), cga ? 2u : 1u);
        EXPECT_EQ(pageFont, fonts.back().get());
        EXPECT_EQ(pageFont->bitmapCellHeight, cga ? 8 : 16);
        EXPECT_EQ(statusFont, pageFont);
        EXPECT_EQ(promptFont, pageFont);
    }
}

TEST(MainLoop, ColourSettingsReplaceTheDefaultsOpaque) {
    settings.bgcolor = SettingColor{1, 2, 3};
    settings.statusbgcol = SettingColor{4, 5, 6};
    applyColors();
    EXPECT_EQ(bgColor, (SDL_Color{1, 2, 3, 255}));
    EXPECT_EQ(statusBgColor, (SDL_Color{4, 5, 6, 255}));
    EXPECT_EQ(fgColor, (SDL_Color{255, 255, 255, 255}));
    EXPECT_EQ(linkBgColor, (SDL_Color{0, 0, 255, 255}));
}

// The contrast of two colours as readers measure it: the relative
// luminances of their sRGB channels, (lighter + 0.05) / (darker + 0.05).
double contrastRatio(SDL_Color a, SDL_Color b) {
    auto luminance = [](SDL_Color c) {
        auto linear = [](Uint8 v) {
            double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    double la = luminance(a);
    double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(MainLoop, EveryDefaultTextReadsOnItsBackground) {
    applyColors();
    const struct {
        const char* what;
        SDL_Color text;
        SDL_Color background;
    } pairs[] = {
        {"page text", fgColor, bgColor},
        {"a link", fgColor, linkBgColor},
        {"the focused link", fgColor, linkBgSelColor},
        {"the find match", fgColor, findBgColor},
        {"the status line and prompt bar", statusFgColor, statusBgColor},
    };
    for (const auto& p : pairs) {
        EXPECT_GE(contrastRatio(p.text, p.background), 4.5) << p.what;
    }
    EXPECT_NEAR(contrastRatio({255, 255, 255, 255}, {0, 0, 0, 255}), 21.0, 1e-9);
    EXPECT_LT(contrastRatio({255, 255, 255, 255}, {255, 0, 0, 255}), 4.5) << "the old focus colour";
    EXPECT_GT(contrastRatio(statusBgColor, bgColor), 1.5) << "the bars stand apart from the page";
}

TEST(MainLoop, ResizeLaysThePageOutAgainInTheSameFrame) {
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    pageState = {"a.txt", "text/plain", "hello http://x/"};
    needsLayout = true;
    runBrowsingFrame();
    EXPECT_EQ(docBounds.w, 320);

    pushResize(500, 300);
    runBrowsingFrame();
    EXPECT_EQ(windowWidth, 500);
    EXPECT_EQ(windowHeight, 300);
    EXPECT_EQ(viewportWidth, 500);
    EXPECT_EQ(viewportHeight, 300);
    EXPECT_EQ(layoutHeight, 300);
    EXPECT_EQ(docBounds.w, 500);
    EXPECT_FALSE(needsLayout);
    EXPECT_FALSE(needsRedraw);
}

TEST(MainLoop, IdleFramePaintsNothing) {
    OffscreenCanvas canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    runBrowsingFrame();  // the first frame paints the empty page
    ASSERT_FALSE(needsRedraw);
    EXPECT_EQ(canvas.pixel(10, 10), bgColor);

    SDL_SetRenderDrawColor(renderer, 9, 9, 9, 255);
    SDL_Rect mark = {10, 10, 1, 1};
    SDL_RenderFillRect(renderer, &mark);
    runBrowsingFrame();
    EXPECT_EQ(canvas.pixel(10, 10), (SDL_Color{9, 9, 9, 255}));

    needsRedraw = true;
    runBrowsingFrame();
    EXPECT_EQ(canvas.pixel(10, 10), bgColor);
}

TEST(MainLoop, UncoveringShowingRestoringAndMaximisingRepaint) {
    OffscreenCanvas canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    runBrowsingFrame();
    for (SDL_WindowEventID id : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN,
                                 SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED}) {
        SDL_SetRenderDrawColor(renderer, 9, 9, 9, 255);
        SDL_Rect mark = {10, 10, 1, 1};
        SDL_RenderFillRect(renderer, &mark);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(id);
        SDL_PushEvent(&e);
        runBrowsingFrame();
        EXPECT_EQ(canvas.pixel(10, 10), bgColor) << int(id);
    }
}

TEST(MainLoop, QuitEventEndsTheLoopAndTitleFollowsEveryInstalledPage) {
    OffscreenCanvas canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    // A page stored before the first frame, as at start-up, names the window.
    pageState = {"a.txt", "text/plain", "x"};
    needsLayout = true;
    runBrowsingFrame();
    EXPECT_STREQ(SDL_GetWindowTitle(mainWindow), "a.txt");

    docTitle = "renamed";
    titleChanged = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runBrowsingFrame();
    EXPECT_TRUE(quitRequested);
    EXPECT_FALSE(titleChanged);
    EXPECT_STREQ(SDL_GetWindowTitle(mainWindow), "renamed");
}

// The bottom row of the canvas.
std::vector<Uint32> statusRow(const OffscreenCanvas& canvas, int width, int height) {
    std::vector<Uint32> all = canvas.pixels();
    return {all.begin() + std::ptrdiff_t(width) * (height - cellHeight), all.end()};
}

// A page whose status line can be told from the page, stored to be laid
// out by the next frame.
void storeStatusPage() {
    statusBgColor = {50, 0, 0, 255};
    pageState = {"a.txt", "text/plain", "http://x/"};
    needsLayout = true;
}

TEST(MainLoop, StatusLineShowsTheMessageElseTheFocusedLinkElseThePageAddress) {
    const int w = 200, h = 64;
    OffscreenCanvas canvas(w, h);
    ASSERT_TRUE(canvas.ok());
    storeStatusPage();

    // What the frame drew in the status line must be exactly that text.
    auto expectStatusText = [&](const char* text) {
        SCOPED_TRACE(text);
        std::vector<Uint32> drawn = statusRow(canvas, w, h);
        paintStatusLine({0, 0}, text);
        EXPECT_EQ(drawn, statusRow(canvas, w, h));
        EXPECT_EQ(canvas.pixel(w - 1, h - 1), statusBgColor);
    };
    runBrowsingFrame();
    expectStatusText("a.txt");

    focusedLink = 0;
    needsRedraw = true;
    runBrowsingFrame();
    expectStatusText("http://x/");

    postMessage("No match: zebra");
    runBrowsingFrame();
    expectStatusText("No match: zebra");

    // The next key ends the message.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_DOWN;
    SDL_PushEvent(&key);
    runBrowsingFrame();
    EXPECT_TRUE(statusMessage.empty());
    expectStatusText("http://x/");
}

void pushKey(SDL_Keycode code, Uint16 mod = 0) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = code;
    key.key.keysym.mod = mod;
    SDL_PushEvent(&key);
}

// Whether a row of pixels is all one colour.
bool allOf(const std::vector<Uint32>& pixels, Uint32 color) {
    return std::all_of(pixels.begin(), pixels.end(), [&](Uint32 p) { return p == color; });
}

Uint32 argb(SDL_Color c) {
    return Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
}

// The prompt bar replaces the status line in every frame it is open, and the
// status line comes back in the frame that closes it, with the focused link's
// address.
TEST(MainLoop, ThePromptHidesTheStatusLineUntilItCloses) {
    const int w = 200, h = 64;
    OffscreenCanvas canvas(w, h);
    ASSERT_TRUE(canvas.ok());
    storeStatusPage();
    runBrowsingFrame();
    focusedLink = 0;
    needsRedraw = true;
    runBrowsingFrame();
    std::vector<Uint32> withLink = statusRow(canvas, w, h);
    ASSERT_FALSE(allOf(withLink, argb(statusBgColor)));

    pushKey(SDLK_d, KMOD_LCTRL);  // opens ":dl http://x/"
    runBrowsingFrame();
    ASSERT_TRUE(promptActive);
    EXPECT_TRUE(allOf(statusRow(canvas, w, h), argb(bgColor))) << "no status line under the prompt";
    EXPECT_EQ(canvas.pixel(w - 1, 0), statusBgColor) << "the prompt bar";

    // A frame of the open prompt that presents starts from the page, not
    // from what the back buffer held.
    SDL_SetRenderDrawColor(renderer, 9, 9, 9, 255);
    SDL_RenderClear(renderer);
    pushKey(SDLK_z);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = 'z';
    SDL_PushEvent(&text);
    runBrowsingFrame();
    ASSERT_EQ(promptText, ":dl http://x/z");
    EXPECT_TRUE(allOf(statusRow(canvas, w, h), argb(bgColor)));

    pushKey(SDLK_ESCAPE);
    runBrowsingFrame();
    ASSERT_FALSE(promptActive);
    EXPECT_EQ(focusedLink, 0);
    EXPECT_EQ(statusRow(canvas, w, h), withLink);
    EXPECT_EQ(canvas.pixel(w - 1, 0), bgColor) << "the bar is gone";
}

// The repaint during a load draws the whole window too.
TEST(MainLoop, TheRepaintDuringALoadStartsFromThePage) {
    const int w = 200, h = 64;
    OffscreenCanvas canvas(w, h);
    ASSERT_TRUE(canvas.ok());
    storeStatusPage();
    runBrowsingFrame();
    focusedLink = 0;
    openPrompt("/x");
    needsRedraw = false;  // only the bar asked
    SDL_SetRenderDrawColor(renderer, 9, 9, 9, 255);
    SDL_RenderClear(renderer);
    EXPECT_TRUE(keepWindowAlive());
    EXPECT_TRUE(allOf(statusRow(canvas, w, h), argb(bgColor)));
    EXPECT_EQ(canvas.pixel(w - 1, 0), statusBgColor);
    EXPECT_EQ(canvas.pixel(w - 1, 20), bgColor);

    closePrompt();
    SDL_RenderClear(renderer);
    EXPECT_TRUE(keepWindowAlive());
    std::vector<Uint32> drawn = statusRow(canvas, w, h);
    paintStatusLine({0, 0}, "http://x/");
    EXPECT_EQ(drawn, statusRow(canvas, w, h));
    EXPECT_EQ(canvas.pixel(w - 1, 0), bgColor);
}

// Ink and background differ in both bars, whatever the page's colours.
TEST(MainLoop, TheBarsTextReadsInEveryTheme) {
    const SDL_Color white = {255, 255, 255, 255}, black = {0, 0, 0, 255};
    struct {
        std::optional<SettingColor> bgcolor, fgcolor, statusbgcol, statusfgcol;
        SDL_Color statusFg;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, white},
        {SettingColor{255, 255, 255}, SettingColor{0, 0, 0}, std::nullopt, std::nullopt, white},
        {SettingColor{255, 255, 255}, SettingColor{0, 0, 0}, SettingColor{230, 230, 200},
         std::nullopt, black},
        {std::nullopt, std::nullopt, SettingColor{0, 230, 0}, std::nullopt, black},
        {std::nullopt, std::nullopt, SettingColor{0, 0, 200}, std::nullopt, white},
        {std::nullopt, std::nullopt, std::nullopt, SettingColor{255, 200, 0},
         SDL_Color{255, 200, 0, 255}},
    };
    const int w = 200, h = 64;
    for (const auto& c : cases) {
        test::resetState();
        settings.bgcolor = c.bgcolor;
        settings.fgcolor = c.fgcolor;
        settings.statusbgcol = c.statusbgcol;
        settings.statusfgcol = c.statusfgcol;
        OffscreenCanvas canvas(w, h);
        ASSERT_TRUE(canvas.ok());
        applyColors();
        SCOPED_TRACE(testing::PrintToString(statusBgColor));
        EXPECT_EQ(statusFgColor, c.statusFg);

        pageState = {"a.txt", "text/plain", "x"};
        needsLayout = true;
        runBrowsingFrame();
        std::vector<Uint32> status = statusRow(canvas, w, h);
        EXPECT_NE(std::count(status.begin(), status.end(), argb(statusFgColor)), 0);
        EXPECT_NE(std::count(status.begin(), status.end(), argb(statusBgColor)), 0);

        openPrompt("ab");
        runBrowsingFrame();
        std::vector<Uint32> all = canvas.pixels();
        std::vector<Uint32> bar(all.begin(), all.begin() + w * cellHeight);
        // The text's ink, then the caret; the rest is background.
        int inked = int(std::count(bar.begin(), bar.end(), argb(statusFgColor)));
        EXPECT_GT(inked, cellWidth * cellHeight);
        EXPECT_NE(std::count(bar.begin(), bar.end(), argb(statusBgColor)), 0);
        closePrompt();
    }
}

// Zooming keeps the text row at the top of the window there.
TEST(MainLoop, ZoomKeepsTheTopRow) {
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    std::string body;
    for (int row = 0; row < 200; ++row) {
        body += "row " + std::to_string(row) + "\n";
    }
    pageState = {"rows.txt", "text/plain", body};
    needsLayout = true;
    runBrowsingFrame();
    struct {
        int scrollY;
        SDL_Keycode key;
        int cellHeight;
        int after;
    } cases[] = {
        {60 * 16, SDLK_PLUS, 32, 60 * 32},
        {60 * 32, SDLK_MINUS, 16, 60 * 16},
        {60 * 16 + 5, SDLK_PLUS, 32, 60 * 32},  // part of row 60 showed: row 60 on top
        {60 * 32 + 31, SDLK_MINUS, 16, 60 * 16},
        {-3 * 16, SDLK_PLUS, 32, -3 * 32},  // above the page: as many rows of space
        {0, SDLK_MINUS, 16, 0},
    };
    for (const auto& c : cases) {
        scrollY = c.scrollY;
        pushKey(c.key, KMOD_LCTRL);
        runBrowsingFrame();
        EXPECT_EQ(cellHeight, c.cellHeight) << c.scrollY;
        EXPECT_EQ(scrollY, c.after) << c.scrollY;
    }
}

TEST(MainLoop, NoPageTitlesTheWindowAsAtStart) {
    OffscreenCanvas canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    pageState = {"a.txt", "text/plain", "x"};
    needsLayout = true;
    runBrowsingFrame();
    ASSERT_STREQ(SDL_GetWindowTitle(mainWindow), "a.txt");
    pageState.clear();  // what going back past the first page leaves
    needsLayout = true;
    runBrowsingFrame();
    EXPECT_STREQ(SDL_GetWindowTitle(mainWindow), "Browser");
}

TEST(MainLoop, NoPageNoStatusLine) {
    OffscreenCanvas canvas(200, 64);
    ASSERT_TRUE(canvas.ok());
    statusBgColor = {50, 0, 0, 255};
    runBrowsingFrame();
    EXPECT_EQ(canvas.pixel(199, 63), bgColor);
}

}  // namespace
}  // namespace quillmoss
