// The installed page in the viewport: laying it out, fitting it and
// scrolling through it.

#include "app/page_view.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/shell.h"
#include "base/pixel_math.h"
#include "doc/document_index.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "html/layout_choice.h"
#include "nav/page_state.h"
#include "net/url_handle.h"

namespace quillmoss {

namespace {

// The fragment of an address as the URL parser returns it (no '#', not
// percent-decoded), or none when the address does not parse or has none.
std::optional<std::string> urlFragment(const std::string& url) {
    UrlHandle handle(curl_url());
    std::string fragment;
    if (!handle || setUrl(handle.get(), url) != CURLUE_OK ||
        !getUrlPart(handle.get(), CURLUPART_FRAGMENT, fragment)) {
        return std::nullopt;
    }
    return fragment;
}

// The width of the layout rectangle for the current viewport, cell and
// column cap.
int fittedLayoutWidth() {
    if (maxColumns > 0 && std::int64_t(maxColumns) * cellWidth < viewportWidth) {
        return maxColumns * cellWidth;
    }
    return viewportWidth;
}

// The cell size the installed document was laid out for.
CellSize installedCell;

// What every installation does to the view besides laying out: the layout
// height, no focus, no find match, a repaint.
void resetView() {
    layoutHeight = viewportHeight;
    focusedLink = -1;
    findStart = noMatch;
    findEnd = noMatch;
    needsRedraw = true;
}

CellSize viewCell() {
    return {cellWidth, cellHeight};
}

}  // namespace

void scrollToFragment() {
    std::optional<std::string> fragment = urlFragment(docUrl);
    if (!fragment) {
        return;
    }
    const DocumentIndex& index = documentIndex();
    auto anchor = index.anchors.find(*fragment);
    if (anchor == index.anchors.end()) {
        return;
    }
    const Link& link = docLinks[std::size_t(anchor->second)];
    if (link.start >= docText.size()) {
        return;
    }
    scrollY = clampToInt(cellPoint(index.rows, link.start, viewCell()).y);
}

void scrollCellIntoView(CellPoint p) {
    bool visible = scrollX <= p.x && p.x < std::int64_t(scrollX) + viewportWidth &&
                   scrollY <= p.y && p.y < std::int64_t(scrollY) + viewportHeight - cellHeight;
    if (!visible) {
        std::int64_t y = p.y - viewportHeight / 2;
        // Centring a row near the top must not show empty space above a page
        // that fills the window anyway.
        if (docBounds.h > viewportHeight) {
            y = std::max<std::int64_t>(y, docBounds.y);
        }
        scrollY = clampToInt(y);
    }
}

void installDocument() {
    if (!needsLayout) {
        return;
    }
    needsLayout = false;
    // A new page scrolls to its fragment, and the fonts may add its glyphs
    // at its first paint; laying the same page out again (zoom, ":page", full
    // screen) keeps the rows being read.
    std::string address = shownAddress(pageState);
    bool newPage = newPageStored || docUrl != address;
    if (newPageStored) {
        newPageStored = false;
        glyphCheckPending = true;
    }
    layoutWidth = fittedLayoutWidth();
    installedCell = viewCell();
    resetView();
    // The document goes by the shown address: the status line, the title of
    // a page without one and the history take it from there.
    installPage(chooseLayout(pageState.contentType, pageState.url), pageState.body, address,
                {0, 0, layoutWidth, layoutHeight}, installedCell);
    if (newPage) {
        scrollToFragment();
    }
}

void fitToViewport() {
    // The layouts read the rectangle's height only for the bounds of the HTML
    // error page, which are the rectangle itself: bounds as high as the old
    // rectangle may be those.
    bool heightMatters = viewportHeight != layoutHeight && docBounds.h == layoutHeight;
    if (needsLayout || fittedLayoutWidth() != layoutWidth || cellWidth != installedCell.width ||
        cellHeight != installedCell.height || heightMatters) {
        needsLayout = true;
        return;
    }
    resetView();
}

void findInPage(const std::string& query, bool backwards) {
    bool newQuery = query != findQuery;
    bool searched = moveFindMatch(query, backwards);
    if (searched && findStart != noMatch) {
        scrollCellIntoView(cellPoint(documentIndex().rows, findStart, viewCell()));
    }
    if (newQuery || searched) {
        needsRedraw = true;
    }
}

}  // namespace quillmoss
