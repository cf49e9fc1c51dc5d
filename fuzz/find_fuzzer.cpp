// Find in page, link focus and the hit test over a laid-out page, from any
// scroll position and viewport. Input: the geometry, a byte choosing the
// layout, the viewport's size (two 16-bit values), the scroll offsets (two
// 32-bit values), the query and a list of operations as length-prefixed
// fields, then the body.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/fonts.h"
#include "app/hit_test.h"
#include "app/input_bindings.h"
#include "app/link_focus.h"
#include "app/page_view.h"
#include "app/shell.h"
#include "base/utf8.h"
#include "doc/find.h"
#include "doc/gemini.h"
#include "doc/gopher_menu.h"
#include "doc/installation.h"
#include "doc/markdown.h"
#include "doc/plain_text.h"
#include "fuzz_input.h"
#include "html/html_layout.h"
#include "support/fresh_state.h"

namespace quillmoss::fuzz {
namespace {

constexpr LayoutFunction layouts[] = {layoutPlainText, layoutHtml, layoutMarkdown, layoutGemini,
                                      layoutGopherMenu};

int take16(std::string_view& input) {
    int low = takeByte(input);
    return low | takeByte(input) << 8;
}

int take32(std::string_view& input) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= std::uint32_t(takeByte(input)) << (8 * i);
    }
    return int(v);
}

std::size_t queryLength(const std::string& query) {
    return utf8Length(query);
}

void checkFindState(const std::string& query) {
    if (findStart == noMatch) {
        FUZZ_CHECK(findEnd == noMatch);
        return;
    }
    FUZZ_CHECK(!query.empty());
    FUZZ_CHECK(findStart < findEnd && findEnd <= docText.size());
    FUZZ_CHECK(findEnd - findStart == queryLength(query));
}

void checkFocus() {
    FUZZ_CHECK(focusedLink == -1 ||
               (focusedLink >= 0 && std::size_t(focusedLink) < docLinks.size()));
}

// A document pixel near the viewport's top-left corner.
void checkHit(std::uint8_t op) {
    auto near = [](int scroll, int offset) {
        return int(std::clamp<std::int64_t>(std::int64_t(scroll) + offset, INT_MIN, INT_MAX));
    };
    std::uint64_t i = pixelToTextIndex(near(scrollX, op), near(scrollY, op / 2));
    FUZZ_CHECK(i == ~std::uint64_t(0) || (i < docText.size() && docText[i] != U'\n'));
}

// The keys that scroll and the one that clears the focus and the match.
constexpr SDL_Keycode keys[] = {SDLK_DOWN, SDLK_UP,   SDLK_PAGEDOWN, SDLK_PAGEUP, SDLK_SPACE,
                                SDLK_END,  SDLK_HOME, SDLK_j,        SDLK_k,      SDLK_ESCAPE};

void pressKey(std::uint8_t op) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.keysym.sym = keys[op / 8 % std::size(keys)];
    event.keysym.mod = op & 0x80 ? KMOD_LSHIFT : KMOD_NONE;
    handleKeyDown(event);
}

void turnWheel(std::uint8_t op) {
    SDL_MouseWheelEvent event{};
    event.type = SDL_MOUSEWHEEL;
    event.y = op & 0x80 ? 1 : -1;
    handleMouseWheel(event);
}

void movePointer(std::uint8_t op) {
    SDL_MouseMotionEvent event{};
    event.type = SDL_MOUSEMOTION;
    event.x = op;
    event.y = op / 2;
    handleMouseMotion(event);
}

}  // namespace
}  // namespace quillmoss::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    using namespace quillmoss::fuzz;
    test::resetState();
    static FontAtlas statusAtlas;  // a bitmap stand-in: link focus asks it for glyphs
    statusFont = &statusAtlas;

    std::string_view input = asText(data, size);
    Geometry geometry = takeGeometry(input);
    applyGeometry(geometry);
    LayoutFunction layout = layouts[takeByte(input) % std::size(layouts)];
    viewportWidth = take16(input);
    viewportHeight = take16(input);
    scrollX = take32(input);
    scrollY = take32(input);
    std::string query(takeField(input));
    std::string_view operations = takeField(input);
    FlatDocument doc = layout(std::string(input), geometry.rect, geometry.cell);
    docBounds = doc.bounds;
    docText = std::move(doc.text);
    docLinks = std::move(doc.links);

    for (std::uint8_t op : operations) {
        switch (op % 8) {
            case 0:
            case 1:
                findInPage(query, op % 2 == 1);
                break;
            case 2:
            case 3:
                moveLinkFocus(op % 2 == 1);
                break;
            case 4:
                checkHit(op);
                break;
            case 5:
                pressKey(op);
                break;
            case 6:
                turnWheel(op);
                break;
            default:
                movePointer(op);
                break;
        }
        checkFindState(query);
        checkFocus();
    }
    return 0;
}
