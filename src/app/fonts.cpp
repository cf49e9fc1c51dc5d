// Creates and frees the browser's fonts. Kept apart from the rest of the view
// state, so that code that only lays pages out (the layout-dump tool) does
// not bring in the font code with it.

#include "app/fonts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/settings.h"
#include "app/shell.h"
#include "base/pixel_math.h"
#include "doc/cell_limits.h"
#include "doc/grid.h"
#include "text/bitmap_font.h"
#include "text/font_lookup.h"
#include "text/streaming_font.h"
#include "text/truetype_font.h"

namespace quillmoss {

std::vector<std::unique_ptr<FontAtlas>> fonts;
FontAtlas* pageFont = nullptr;
FontAtlas* promptFont = nullptr;
FontAtlas* statusFont = nullptr;

namespace {

// The cell and font size start-up settled on, and how many doublings (or,
// below 0, halvings) the zoom stands away from them. Every zoomed size is
// derived from the configured one, so zooming back always restores it.
struct Zoom {
    int cellWidth = 8;
    int cellHeight = 16;
    int fontSize = 16;
    int level = 0;
};
Zoom zoomState;

int zoomed(int side, int level) {
    return level >= 0 ? side << level : side >> -level;
}

FontAtlas* keep(std::unique_ptr<FontAtlas> atlas) {
    fonts.push_back(std::move(atlas));
    return fonts.back().get();
}

// A path (or "path:index") names its file; anything else is a fontconfig
// pattern, looked up among the installed fonts.
std::optional<FontLocation> fontFileFor(const std::string& name) {
    if (std::optional<FontLocation> file = existingFontFile(name)) {
        return file;
    }
    std::optional<FontLocation> found = findInstalledFont(name);
    if (!found) {
        std::fprintf(stderr, "Ignoring font %s: no installed font matches it\n", name.c_str());
    }
    return found;
}

// The page and status fonts are static atlases of their own; the prompt font
// streams its glyphs while the prompt is open. A font that cannot be opened
// leaves every role on the built-in font, with its cell; one that can sets
// the cell.
void createTrueTypeFonts(const FontSetting& setting, int& fontCellWidth, int& fontCellHeight) {
    std::optional<FontLocation> file = fontFileFor(setting.fontFile);
    if (!file) {
        return;
    }
    std::unique_ptr<FontAtlas> page = loadTrueTypeFont(*file, setting.fontSize);
    if (!page) {
        return;
    }
    std::tie(fontCellWidth, fontCellHeight) = fontCellSize(*page);
    pageFont = keep(std::move(page));
    promptFont = keep(createStreamingFont(*file, setting.fontSize));
    if (std::unique_ptr<FontAtlas> status = loadTrueTypeFont(*file, setting.fontSize)) {
        statusFont = keep(std::move(status));
    }
}

void loadBitmapFontForAllRoles(FontType type, int& fontCellWidth, int& fontCellHeight) {
    auto atlas = std::make_unique<FontAtlas>();
    loadBitmapFont(*atlas, type, fontCellWidth, fontCellHeight);
    pageFont = promptFont = statusFont = keep(std::move(atlas));
}

void applyZoom(int level) {
    int oldHeight = cellHeight;
    cellWidth = zoomed(zoomState.cellWidth, level);
    cellHeight = zoomed(zoomState.cellHeight, level);
    // The text row at the top of the window stays there: the offset follows
    // the cell and starts on a whole row.
    if (oldHeight > 0 && cellHeight > 0) {
        std::int64_t scaled = std::int64_t(scrollY) * cellHeight / oldHeight;
        scrollY = clampToInt(floorDiv(scaled, cellHeight) * cellHeight);
    }
    zoomState.level = level;
    // A font that serves two roles gets the call twice, harmlessly.
    int fontSize = std::max(1, zoomed(zoomState.fontSize, level));
    setPixelHeight(*pageFont, fontSize);
    setPixelHeight(*promptFont, fontSize);
    setPixelHeight(*statusFont, fontSize);
    needsLayout = true;
}

}  // namespace

void createFonts() {
    int fontCellWidth = 8;
    int fontCellHeight = 8;
    loadBitmapFontForAllRoles(FontType::vga, fontCellWidth, fontCellHeight);
    if (settings.font && settings.font->fontType == FontType::cga) {
        loadBitmapFontForAllRoles(FontType::cga, fontCellWidth, fontCellHeight);
    } else if (settings.font && settings.font->fontType == FontType::ttf) {
        createTrueTypeFonts(*settings.font, fontCellWidth, fontCellHeight);
    }
    int fontSize = pageFont->isTrueType ? settings.font->fontSize : fontCellHeight;

    if (settings.fontscale) {
        // A factor whose cell would pass the largest cell is ignored.
        std::int64_t w = std::int64_t(fontCellWidth) * *settings.fontscale;
        std::int64_t h = std::int64_t(fontCellHeight) * *settings.fontscale;
        if (w <= maxCellSize && h <= maxCellSize) {
            fontCellWidth = int(w);
            fontCellHeight = int(h);
        }
    }
    // The font's cell is the lower bound of the grid's cell; a TrueType
    // font's cell is the grid's unless "char" asks for more.
    std::pair<int, int> candidate =
        settings.charSize.value_or(pageFont->isTrueType ? std::pair{fontCellWidth, fontCellHeight}
                                                        : std::pair{cellWidth, cellHeight});
    cellWidth = std::max(candidate.first, fontCellWidth);
    cellHeight = std::max(candidate.second, fontCellHeight);
    zoomState = {cellWidth, cellHeight, fontSize, 0};
}

bool zoomFonts(bool in) {
    // A cell set from elsewhere since (a test, a new setting) is the one
    // zooming starts from.
    if (cellWidth != zoomed(zoomState.cellWidth, zoomState.level) ||
        cellHeight != zoomed(zoomState.cellHeight, zoomState.level)) {
        zoomState = {cellWidth, cellHeight, cellHeight, 0};
    }
    int level = zoomState.level + (in ? 1 : -1);
    int w = zoomed(zoomState.cellWidth, level);
    int h = zoomed(zoomState.cellHeight, level);
    // Back towards the configured cell is always allowed, even when that
    // cell lies outside the zoom limits.
    bool towardsConfigured = in ? level <= 0 : level >= 0;
    if (!towardsConfigured && (in ? (w > maxZoomedCell || h > maxZoomedCell)
                                  : (w < minZoomedCell || h < minZoomedCell))) {
        return false;
    }
    applyZoom(level);
    return true;
}

void restoreConfiguredCell() {
    if (cellWidth == zoomState.cellWidth && cellHeight == zoomState.cellHeight &&
        zoomState.level == 0) {
        return;
    }
    applyZoom(0);
}

void destroyFonts() {
    for (std::unique_ptr<FontAtlas>& font : fonts) {
        destroyFont(std::move(font));
    }
    fonts.clear();
    pageFont = promptFont = statusFont = nullptr;
}

}  // namespace quillmoss
