// The settings reader on any file, then what start-up makes of the values
// (fonts, cell size, window and colours) and a round of the keys that
// depend on them over a small page: scrolling, zoom, link focus and find,
// each painted.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/fonts.h"
#include "app/input_bindings.h"
#include "app/main_loop.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/settings.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "fuzz_input.h"
#include "nav/page_state.h"
#include "software_renderer.h"
#include "support/fresh_state.h"
#include "text/truetype_font.h"

namespace quillmoss::fuzz {
namespace {

void checkColor(const std::optional<SettingColor>& c) {
    if (c) {
        for (int v : {c->r, c->g, c->b}) {
            FUZZ_CHECK(v >= 0 && v <= 255);
        }
    }
}

void checkSettings(const Settings& s) {
    if (s.window) {
        FUZZ_CHECK(s.window->first > 0 && s.window->second > 0);
    }
    if (s.charSize) {
        FUZZ_CHECK(s.charSize->first > 0 && s.charSize->second > 0);
    }
    if (s.fontscale) {
        FUZZ_CHECK(*s.fontscale > 0);
    }
    for (const auto* c :
         {&s.bgcolor, &s.fgcolor, &s.linkbgcol, &s.linkbgsel, &s.findbgcol, &s.statusbgcol}) {
        checkColor(*c);
    }
    if (s.dldir) {
        FUZZ_CHECK(!s.dldir->empty());
    }
    if (s.font) {
        FUZZ_CHECK(int(s.font->fontType) >= 1 && int(s.font->fontType) <= 3);
        FUZZ_CHECK((s.font->fontType == FontType::ttf) == (s.font->fontSize > 0));
        FUZZ_CHECK((s.font->fontType == FontType::ttf) == !s.font->fontFile.empty());
    }
}

// The cell start-up settles on: never below the page font's own cell (8 x 8
// or more for the built-in fonts, whatever a TrueType size gives, 5 x 8 for
// DejaVu Sans Mono at 8 pixels) nor below "char", and one pixel at least.
void checkCell() {
    FUZZ_CHECK(cellWidth >= 1 && cellHeight >= 1);
    auto [fontWidth, fontHeight] = pageFont->isTrueType ? fontCellSize(*pageFont) : std::pair{8, 8};
    FUZZ_CHECK(cellWidth >= fontWidth && cellHeight >= fontHeight);
    if (settings.charSize) {
        FUZZ_CHECK(cellWidth >= settings.charSize->first &&
                   cellHeight >= settings.charSize->second);
    }
}

void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.keysym.sym = key;
    event.keysym.mod = mod;
    handleKeyDown(event);
}

void frame() {
    installDocument();
    paintPage();
}

const char page[] =
    "A page with links to http://one.example/ and gopher://two.example/1/\n"
    "\n"
    "and a longer line that runs past the right edge of a narrow window: "
    "https://three.example/a/long/path/that/goes/on/and/on\n"
    "rows\nof\ntext\nbelow\nit\n";

}  // namespace
}  // namespace quillmoss::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    using namespace quillmoss::fuzz;
    test::resetState();
    renderer = softwareRenderer();
    std::istringstream file{std::string(asText(data, size))};
    readSettings(file, settings);
    checkSettings(settings);

    // Start-up, as runMainLoop does it once the window exists.
    if (settings.window) {
        windowWidth = settings.window->first;
        windowHeight = settings.window->second;
    }
    createFonts();
    FUZZ_CHECK(pageFont && promptFont && statusFont);
    checkCell();
    viewportWidth = layoutWidth = windowWidth;
    viewportHeight = layoutHeight = windowHeight;
    applyColors();

    pageState.url = "page.txt";
    pageState.contentType = "text/plain";
    pageState.body = page;
    needsLayout = true;
    glyphCheckPending = true;
    frame();
    for (SDL_Keycode key : {SDLK_END, SDLK_PAGEDOWN, SDLK_DOWN, SDLK_SPACE, SDLK_UP, SDLK_HOME}) {
        press(key);
        paintPage();
    }
    press(SDLK_TAB);
    press(SDLK_TAB);
    press(SDLK_TAB, KMOD_LSHIFT);
    findInPage("example", false);
    findInPage("example", true);
    paintPage();
    for (int i = 0; i < 3; ++i) {
        press(SDLK_PLUS, KMOD_LCTRL);
        frame();
        press(SDLK_END);
        paintPage();
    }
    for (int i = 0; i < 4; ++i) {
        press(SDLK_MINUS, KMOD_LCTRL);
        frame();
        press(SDLK_TAB);
        paintPage();
    }
    SDL_MouseWheelEvent wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.y = -1;
    handleMouseWheel(wheel);
    paintStatusLine({0, 0}, "http://one.example/");
    return 0;
}
