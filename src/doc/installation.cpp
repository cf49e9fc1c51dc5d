#include "doc/installation.h"

#include <curl/curl.h>

#include <cstdint>
#include <optional>

#include "app/shell.h"
#include "base/pixel_math.h"
#include "doc/document_index.h"
#include "doc/find.h"
#include "doc/grid.h"
#include "nav/page_state.h"
#include "net/url_handle.h"

namespace quillmoss {

RectT<int> docBounds;
std::string docUrl;
std::string docTitle;
std::u32string docText;
std::vector<Link> docLinks;

namespace {

// The fragment of an address as the URL parser returns it (no '#', not
// percent-decoded), or none when the address does not parse or has none.
std::optional<std::string> urlFragment(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) {
        return std::nullopt;
    }
    std::optional<std::string> fragment;
    char* part = nullptr;
    if (setUrl(handle, url) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_FRAGMENT, &part, 0) == CURLUE_OK && part) {
        fragment = part;
    }
    curl_free(part);
    curl_url_cleanup(handle);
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
    scrollY = clampToInt(cellPoint(index.rows, link.start).y);
}

void installDocument() {
    if (!needsLayout) {
        return;
    }
    needsLayout = false;
    // A new page scrolls to its fragment; laying the same page out again
    // (zoom, ":page", full screen) keeps the rows being read.
    bool newPage = glyphCheckPending || docUrl != pageState.url;
    layoutWidth = fittedLayoutWidth();
    installedCell = {cellWidth, cellHeight};
    resetView();

    docBounds = {};
    docUrl.clear();
    docTitle.clear();
    docText.clear();
    docLinks.clear();

    if (LayoutFunction layout = chooseLayout(pageState.contentType, pageState.url)) {
        FlatDocument doc =
            layout(pageState.body, {0, 0, layoutWidth, layoutHeight}, {cellWidth, cellHeight});
        docBounds = doc.bounds;
        docTitle = std::move(doc.title);
        docText = std::move(doc.text);
        docLinks = std::move(doc.links);
    }
    indexDocument();
    docUrl = pageState.url;
    if (docTitle.empty()) {
        docTitle = pageState.url;
    }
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

}  // namespace quillmoss
