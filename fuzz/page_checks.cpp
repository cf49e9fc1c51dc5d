#include "page_checks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "fuzz_input.h"
#include "html/html_layout.h"
#include "html/layout_choice.h"
#include "nav/page_state.h"

namespace quillmoss::fuzz {

namespace {

constexpr std::u32string_view errorHeading = U"Error parsing HTML content:\n";

std::int64_t heldHeight(std::int64_t rows, int cellHeight) {
    return std::min<std::int64_t>(rows * cellHeight, INT_MAX);
}

}  // namespace

void checkPage(const FlatDocument& doc, RectT<int> rect, CellSize cell, std::size_t inputSize,
               bool html) {
    FUZZ_CHECK(doc.bounds.x == 0 && doc.bounds.y == 0 && doc.bounds.w == rect.w);
    for (const Link& link : doc.links) {
        FUZZ_CHECK(link.start <= link.end && link.end <= doc.text.size());
    }

    bool errorPage = html && doc.text.starts_with(errorHeading);
    if (errorPage) {
        FUZZ_CHECK(doc.bounds.h == rect.h);
        FUZZ_CHECK(doc.links.empty());
        // The reason, the index and at most 80 bytes of the input.
        FUZZ_CHECK(doc.text.size() <= errorHeading.size() + 160);
        return;
    }
    auto rows = std::int64_t(std::count(doc.text.begin(), doc.text.end(), U'\n'));
    FUZZ_CHECK(doc.bounds.h == heldHeight(html ? rows + 1 : rows, cell.height));
    FUZZ_CHECK(std::none_of(doc.text.begin(), doc.text.end(),
                            [](char32_t c) { return c < 32 && c != U'\n'; }));

    std::int64_t columns = rect.w / cell.width;
    FUZZ_CHECK(std::int64_t(doc.text.size()) <= (std::int64_t(inputSize) + 1) * (columns + 16));
}

void checkInstalledPage() {
    FUZZ_CHECK(!needsLayout && needsRedraw);
    FUZZ_CHECK(layoutWidth >= 0 && layoutWidth <= viewportWidth);
    FUZZ_CHECK(focusedLink == -1 && findStart == noMatch && findEnd == noMatch);
    FUZZ_CHECK(docUrl == shownAddress(pageState));
    FUZZ_CHECK(!docTitle.empty() || pageState.url.empty());
    FUZZ_CHECK(scrollY >= 0);  // a row of the page, or the top
    LayoutFunction layout = chooseLayout(pageState.contentType, pageState.url);
    if (!layout) {
        FUZZ_CHECK(docText.empty() && docLinks.empty() && docBounds == RectT<int>{});
        return;
    }
    FlatDocument doc;
    doc.bounds = docBounds;
    doc.text = docText;
    doc.links = docLinks;
    checkPage(doc, {0, 0, layoutWidth, layoutHeight}, {cellWidth, cellHeight},
              pageState.body.size(), layout == layoutHtml);
}

}  // namespace quillmoss::fuzz
