// Moving the link focus with the keyboard, and following the focused link.

#include "app/link_focus.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/fonts.h"
#include "app/page_view.h"
#include "app/shell.h"
#include "app/wait_cursor.h"
#include "doc/document_index.h"
#include "doc/find.h"
#include "doc/grid.h"
#include "doc/installation.h"
#include "nav/page_loading.h"
#include "net/external_open.h"
#include "text/truetype_font.h"

namespace quillmoss {

namespace {

std::optional<CellPoint> firstCell(const Link& link) {
    if (link.start >= docText.size()) {
        return std::nullopt;
    }
    return cellPoint(documentIndex().rows, link.start, {cellWidth, cellHeight});
}

bool inViewport(std::int64_t x, std::int64_t y) {
    return scrollX <= x && x < std::int64_t(scrollX) + viewportWidth && scrollY <= y &&
           y < std::int64_t(scrollY) + viewportHeight;
}

bool cornerInViewport(CellPoint p) {
    return inViewport(p.x, p.y) || inViewport(p.x + cellWidth, p.y) ||
           inViewport(p.x, p.y + cellHeight) || inViewport(p.x + cellWidth, p.y + cellHeight);
}

// Calls f(j) for every entry j of the link starts whose first cell has a
// corner in the viewport. Only rows and columns near the viewport can have
// one, so only their starts are looked at.
template <typename F>
void forEachStartInView(const DocumentIndex& index, F&& f) {
    const LinkStarts& starts = index.linkStarts;
    const std::int64_t w = cellWidth;
    const std::int64_t h = cellHeight;
    // A corner's y lies in [scrollY, scrollY + viewportHeight) for cells with
    // y in [scrollY - h, scrollY + viewportHeight), and likewise for x.
    std::int64_t firstRow = std::max<std::int64_t>(0, ceilDiv(std::int64_t(scrollY) - h, h));
    std::int64_t lastRow =
        std::min<std::int64_t>(std::int64_t(rowCount(index.rows)) - 1,
                               ceilDiv(std::int64_t(scrollY) + viewportHeight, h) - 1);
    std::int64_t firstColumn = std::max<std::int64_t>(0, ceilDiv(std::int64_t(scrollX) - w, w));
    std::int64_t lastColumn = ceilDiv(std::int64_t(scrollX) + viewportWidth, w) - 1;
    if (lastColumn < firstColumn) {
        return;
    }
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        std::size_t begin = index.rows.starts[std::size_t(row)];
        // The row's starts run up to the next row, its '\n' included.
        std::size_t rowLimit = std::size_t(row) + 1 < rowCount(index.rows)
                                   ? index.rows.starts[std::size_t(row) + 1]
                                   : index.textSize;
        std::size_t from = begin + std::size_t(std::min<std::int64_t>(
                                       firstColumn, std::int64_t(rowLimit - begin)));
        std::size_t to = begin + std::size_t(std::min<std::int64_t>(
                                     lastColumn + 1, std::int64_t(rowLimit - begin)));
        for (std::size_t j = firstStartAtOrAfter(starts, from);
             j < starts.start.size() && starts.start[j] < to; ++j) {
            CellPoint p = {std::int64_t(starts.start[j] - begin) * w, row * h};
            if (cornerInViewport(p)) {
                f(j);
            }
        }
    }
}

// The first link in list order whose first cell has a corner in the viewport
// or lies below it; -1 for none.
int firstLinkInOrBelowView() {
    if (cellWidth <= 0 || cellHeight <= 0) {
        return -1;  // no cell is empty (zoom and settings keep them positive)
    }
    const DocumentIndex& index = documentIndex();
    const LinkStarts& starts = index.linkStarts;
    int found = -1;
    auto take = [&](int link) {
        if (found < 0 || link < found) {
            found = link;
        }
    };
    forEachStartInView(index, [&](std::size_t j) { take(starts.first[j]); });
    // Below: y >= scrollY + viewportHeight.
    std::int64_t belowRow =
        std::max<std::int64_t>(0, ceilDiv(std::int64_t(scrollY) + viewportHeight, cellHeight));
    if (belowRow < std::int64_t(rowCount(index.rows))) {
        std::size_t j = firstStartAtOrAfter(starts, index.rows.starts[std::size_t(belowRow)]);
        if (j < starts.start.size()) {
            take(starts.firstFrom[j]);
        }
    }
    return found;
}

// The last link in list order whose first cell has a corner in the viewport
// or lies above it; -1 for none.
int lastLinkInOrAboveView() {
    if (cellWidth <= 0 || cellHeight <= 0) {
        return -1;
    }
    const DocumentIndex& index = documentIndex();
    const LinkStarts& starts = index.linkStarts;
    int found = -1;
    auto take = [&](int link) { found = std::max(found, link); };
    forEachStartInView(index, [&](std::size_t j) { take(starts.last[j]); });
    // Above: y + cellHeight <= scrollY, so rows up to this one.
    std::int64_t aboveRow = floorDiv(std::int64_t(scrollY) - cellHeight, cellHeight);
    if (aboveRow >= 0) {
        std::size_t limit = std::size_t(aboveRow) + 1 < rowCount(index.rows)
                                ? index.rows.starts[std::size_t(aboveRow) + 1]
                                : index.textSize;
        std::size_t j = firstStartAtOrAfter(starts, limit);
        if (j > 0) {
            take(starts.lastUpTo[j - 1]);
        }
    }
    return found;
}

int linkCount() {
    return int(docLinks.size());
}

// Brings the focused link's first cell into view.
void scrollFocusIntoView() {
    std::optional<CellPoint> p = firstCell(docLinks[std::size_t(focusedLink)]);
    if (!p) {
        return;
    }
    scrollCellIntoView(*p);
    needsRedraw = true;
}

}  // namespace

const Link* focusedLinkOrNull() {
    if (focusedLink < 0 || std::size_t(focusedLink) >= docLinks.size()) {
        return nullptr;
    }
    return &docLinks[std::size_t(focusedLink)];
}

void followFocusedLink(bool newWindow) {
    const Link* link = focusedLinkOrNull();
    if (!link) {
        return;
    }
    LinkDestination to = linkDestination(*link);
    if (newWindow) {
        if (!to.address.empty() || !to.file.empty()) {
            startProgram(programPath, to.address.empty() ? to.file : to.address);
        }
        return;
    }
    WaitCursorScope wait;
    if (!to.address.empty()) {
        navigate(to.address);
    } else if (!to.file.empty()) {
        visitFile(to.file);
    }
    titleChanged = true;
}

void focusNextLink() {
    if (docLinks.empty()) {
        return;
    }
    if (focusedLink >= 0) {
        focusedLink = (focusedLink + 1) % linkCount();
    } else {
        if (findStart != noMatch) {
            for (int i = 0; i < linkCount(); ++i) {
                const Link& l = docLinks[std::size_t(i)];
                if (l.start > findStart || l.end > findStart) {
                    focusedLink = i;
                    needsRedraw = true;
                    break;
                }
            }
        }
        if (focusedLink < 0) {
            focusedLink = std::max(firstLinkInOrBelowView(), 0);
        }
    }
    scrollFocusIntoView();
}

void focusPreviousLink() {
    if (docLinks.empty()) {
        return;
    }
    if (focusedLink >= 0) {
        focusedLink = focusedLink == 0 ? linkCount() - 1 : focusedLink - 1;
    } else {
        if (findStart != noMatch) {
            for (int i = linkCount() - 1; i >= 0; --i) {
                if (docLinks[std::size_t(i)].end < findStart) {
                    focusedLink = i;
                    needsRedraw = true;
                    break;
                }
            }
        }
        if (focusedLink < 0) {
            int found = lastLinkInOrAboveView();
            focusedLink = found < 0 ? linkCount() - 1 : found;
        }
    }
    scrollFocusIntoView();
}

void moveLinkFocus(bool backwards) {
    if (backwards) {
        focusPreviousLink();
    } else {
        focusNextLink();
    }
    // The status line is about to show the address.
    if (const Link* link = focusedLinkOrNull(); link && !link->target.empty()) {
        ensureGlyphsUtf8(*statusFont, link->target);
    }
}

}  // namespace quillmoss
