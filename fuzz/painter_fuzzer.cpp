// Painting the page, the status line and the prompt bar into a software
// renderer, for every cell and window size the settings and zoom allow and
// any scroll position, focus and find match. Input: a byte choosing the
// layout and the built-in font, the cell width and height, the window's
// width and height (16 bits each), the scroll offset (32 bits), the column
// limit, the focused link (16 bits), the find match's start and length (32
// bits each), the status line's origin (two signed 16-bit values), then the
// status text and the prompt text as length-prefixed fields, then the body.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/fonts.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "fuzz_input.h"
#include "nav/page_state.h"
#include "page_checks.h"
#include "software_renderer.h"
#include "support/fresh_state.h"

namespace quillmoss::fuzz {
namespace {

constexpr const char* contentTypes[] = {"text/plain", "text/html", "text/markdown", "text/gemini",
                                        "text/gopher"};

// Zoom halves and doubles the cell within these bounds; "char" and
// "fontscale" give sizes in between.
constexpr int smallestCell = 8;
constexpr int largestCell = 96;
constexpr int largestWindow = 4096;

std::uint32_t take16(std::string_view& input) {
    std::uint32_t low = takeByte(input);
    return low | std::uint32_t(takeByte(input)) << 8;
}

std::uint32_t take32(std::string_view& input) {
    std::uint32_t low = take16(input);
    return low | take16(input) << 16;
}

int cellFromByte(std::uint8_t b) {
    return smallestCell + b % (largestCell - smallestCell + 1);
}

int windowSideFrom(std::uint32_t v) {
    return 1 + int(v % largestWindow);
}

}  // namespace
}  // namespace quillmoss::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    using namespace quillmoss::fuzz;
    test::resetState();
    std::string_view input = asText(data, size);
    std::uint8_t choice = takeByte(input);
    pageFont = promptFont = statusFont = builtInFont(choice & 0x80);
    cellWidth = cellFromByte(takeByte(input));
    cellHeight = cellFromByte(takeByte(input));
    windowWidth = viewportWidth = windowSideFrom(take16(input));
    windowHeight = viewportHeight = windowSideFrom(take16(input));
    int scroll = int(take32(input));
    std::uint8_t columns = takeByte(input);
    maxColumns = columns == 0xFF ? INT_MAX : columns;
    std::uint32_t focus = take16(input);
    std::uint32_t matchStart = take32(input);
    std::uint32_t matchLength = take32(input);
    SDL_Point origin = {std::int16_t(take16(input)), std::int16_t(take16(input))};
    std::string_view status = takeField(input);
    promptText = takeField(input);
    pageState.contentType = contentTypes[choice % std::size(contentTypes)];
    pageState.body = input;
    needsLayout = true;
    installDocument();
    checkInstalledPage();

    scrollY = scroll;
    focusedLink = int(focus % (docLinks.size() + 1)) - 1;
    if (!docText.empty() && matchLength > 0) {
        findStart = matchStart % docText.size();
        findEnd = findStart + std::min<std::uint64_t>(matchLength, docText.size() - findStart);
    }

    paintPage();
    FUZZ_CHECK(!needsRedraw && scrollY == scroll);
    FUZZ_CHECK(scrollX == (viewportWidth > layoutWidth ? layoutWidth / 2 - viewportWidth / 2 : 0));
    if (focusedLink >= 0) {
        status = docLinks[std::size_t(focusedLink)].target;
    }
    paintStatusLine(origin, status);
    paintPromptBar();
    return 0;
}
