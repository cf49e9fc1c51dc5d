#include "app/link_focus.h"

#include <cstdint>
#include <optional>

#include "app/shell.h"
#include "doc/find.h"
#include "doc/grid.h"
#include "doc/installation.h"
#include "doc/pixel_math.h"
#include "text/truetype_font.h"

namespace quillmoss {

namespace {

std::optional<CellPoint> firstCell(const Link& link) {
    if (link.start >= docText.size()) {
        return std::nullopt;
    }
    return cellPoint(docText, link.start);
}

bool inViewport(std::int64_t x, std::int64_t y) {
    return scrollX <= x && x < std::int64_t(scrollX) + viewportWidth && scrollY <= y &&
           y < std::int64_t(scrollY) + viewportHeight;
}

bool cornerInViewport(CellPoint p) {
    return inViewport(p.x, p.y) || inViewport(p.x + cellWidth, p.y) ||
           inViewport(p.x, p.y + cellHeight) || inViewport(p.x + cellWidth, p.y + cellHeight);
}

int linkCount() {
    return int(docLinks.size());
}

// Centres the focused link's row when its first cell is out of view; the
// bottom row, where the status line is drawn, counts as out of view.
void scrollFocusIntoView() {
    std::optional<CellPoint> p = firstCell(docLinks[std::size_t(focusedLink)]);
    if (!p) {
        return;
    }
    bool visible = scrollX <= p->x && p->x < std::int64_t(scrollX) + viewportWidth &&
                   scrollY <= p->y && p->y < std::int64_t(scrollY) + viewportHeight - cellHeight;
    if (!visible) {
        scrollY = clampToInt(p->y - viewportHeight / 2);
    }
    needsRedraw = true;
}

}  // namespace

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
        for (int i = 0; focusedLink < 0 && i < linkCount(); ++i) {
            std::optional<CellPoint> p = firstCell(docLinks[std::size_t(i)]);
            if (p && (cornerInViewport(*p) || p->y >= std::int64_t(scrollY) + viewportHeight)) {
                focusedLink = i;
            }
        }
        if (focusedLink < 0) {
            focusedLink = 0;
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
        for (int i = linkCount() - 1; focusedLink < 0 && i >= 0; --i) {
            std::optional<CellPoint> p = firstCell(docLinks[std::size_t(i)]);
            if (p && (cornerInViewport(*p) || p->y + cellHeight <= scrollY)) {
                focusedLink = i;
            }
        }
        if (focusedLink < 0) {
            focusedLink = linkCount() - 1;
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
    if (focusedLink >= 0 && focusedLink < linkCount() &&
        !docLinks[std::size_t(focusedLink)].target.empty()) {
        ensureGlyphsUtf8(*statusFont, docLinks[std::size_t(focusedLink)].target);
    }
}

}  // namespace quillmoss
