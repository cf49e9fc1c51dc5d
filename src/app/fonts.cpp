// Creates and frees the browser's fonts. Kept apart from the rest of the view
// state, so that code that only lays pages out (the layout-dump tool) does
// not bring in the font code with it.

#include "app/fonts.h"

#include <algorithm>
#include <cmath>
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

// The cell and font size start-up settled on, and how many steps the zoom
// stands away from them: doublings (or, below 0, halvings) of a bitmap
// font's cell, steps of 1.25 of a TrueType font's size, whose cell is then
// the font's own at that size (never less than "char" zoomed alike). Every
// zoomed size is derived from the configured one, so zooming back always
// restores it.
struct Zoom {
    int cellWidth = 8;
    int cellHeight = 16;
    int fontSize = 16;
    bool trueType = false;
    std::optional<std::pair<int, int>> leastCell;  // "char", for a TrueType font
    int level = 0;
};
Zoom zoomState;

constexpr double trueTypeZoomStep = 1.25;

int doubled(int side, int level) {
    return level >= 0 ? side << level : side >> -level;
}

int stepped(int size, int level) {
    return std::max(1, int(std::lround(size * std::pow(trueTypeZoomStep, level))));
}

// The cell at a zoom level.
std::pair<int, int> cellAt(int level) {
    if (!zoomState.trueType) {
        return {doubled(zoomState.cellWidth, level), doubled(zoomState.cellHeight, level)};
    }
    std::optional<TextLine> line = lineAt(*pageFont, float(stepped(zoomState.fontSize, level)));
    if (!line) {
        return {zoomState.cellWidth, zoomState.cellHeight};
    }
    int w = line->cellWidth;
    int h = line->height;
    if (zoomState.leastCell) {
        w = std::max(w, stepped(zoomState.leastCell->first, level));
        h = std::max(h, stepped(zoomState.leastCell->second, level));
    }
    return {w, h};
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
void createTrueTypeFonts(const std::string& name, int size, int& fontCellWidth,
                         int& fontCellHeight) {
    std::optional<FontLocation> file = fontFileFor(name);
    if (!file) {
        return;
    }
    std::unique_ptr<FontAtlas> page = loadTrueTypeFont(*file, size);
    if (!page) {
        return;
    }
    std::tie(fontCellWidth, fontCellHeight) = fontCellSize(*page);
    pageFont = keep(std::move(page));
    promptFont = keep(createStreamingFont(*file, size));
    if (std::unique_ptr<FontAtlas> status = loadTrueTypeFont(*file, size)) {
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
    std::tie(cellWidth, cellHeight) = cellAt(level);
    // The text row at the top of the window stays there: the offset follows
    // the cell and starts on a whole row.
    if (oldHeight > 0 && cellHeight > 0) {
        std::int64_t scaled = std::int64_t(scrollY) * cellHeight / oldHeight;
        scrollY = clampToInt(floorDiv(scaled, cellHeight) * cellHeight);
    }
    zoomState.level = level;
    // A font that serves two roles gets the call twice, harmlessly.
    int fontSize = zoomState.trueType ? stepped(zoomState.fontSize, level)
                                      : std::max(1, doubled(zoomState.fontSize, level));
    setPixelHeight(*pageFont, fontSize);
    setPixelHeight(*promptFont, fontSize);
    setPixelHeight(*statusFont, fontSize);
    needsLayout = true;
}

// A factor on a side or size, unless the result would pass the largest cell.
int timesWithin(int value, double factor) {
    double product = double(value) * factor;
    return product >= 1 && product <= maxCellSize ? int(std::lround(product)) : value;
}

}  // namespace

void createFonts() {
    int fontCellWidth = 8;
    int fontCellHeight = 8;
    loadBitmapFontForAllRoles(FontType::vga, fontCellWidth, fontCellHeight);
    // Bitmap glyphs grow by whole pixels: the screen's scale rounded, at
    // least once.
    const double scale = displayScale > 0 ? displayScale : 1.0;
    const int bitmapSteps = std::max(1, int(std::lround(scale)));
    const int factor = settings.fontscale.value_or(1);
    if (settings.font && settings.font->fontType == FontType::cga) {
        loadBitmapFontForAllRoles(FontType::cga, fontCellWidth, fontCellHeight);
    } else if (settings.font && settings.font->fontType == FontType::ttf) {
        // A factor whose size would pass the largest cell is ignored.
        int size = timesWithin(timesWithin(settings.font->fontSize, factor), scale);
        createTrueTypeFonts(settings.font->fontFile, size, fontCellWidth, fontCellHeight);
    }
    const bool trueType = pageFont->isTrueType;
    int fontSize = trueType ? int(std::lround(pageFont->pixelHeight)) : fontCellHeight;

    if (!trueType) {
        // A factor whose cell would pass the largest cell is ignored.
        std::int64_t w = std::int64_t(fontCellWidth) * factor * bitmapSteps;
        std::int64_t h = std::int64_t(fontCellHeight) * factor * bitmapSteps;
        if (w <= maxCellSize && h <= maxCellSize) {
            fontCellWidth = int(w);
            fontCellHeight = int(h);
        }
    }
    // The font's cell is the lower bound of the grid's cell; a TrueType
    // font's cell is the grid's unless "char" asks for more.
    std::pair<int, int> candidate = settings.charSize.value_or(
        trueType ? std::pair{fontCellWidth, fontCellHeight} : std::pair{cellWidth, cellHeight});
    cellWidth = std::max(candidate.first, fontCellWidth);
    cellHeight = std::max(candidate.second, fontCellHeight);
    zoomState = {cellWidth, cellHeight, fontSize, trueType, settings.charSize, 0};
}

bool zoomFonts(bool in) {
    // A cell set from elsewhere since (a test, a new setting) is the one
    // zooming starts from, by doublings.
    if (std::pair{cellWidth, cellHeight} != cellAt(zoomState.level)) {
        zoomState = {cellWidth, cellHeight, cellHeight, false, std::nullopt, 0};
    }
    int level = zoomState.level + (in ? 1 : -1);
    auto [w, h] = cellAt(level);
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
    if (zoomState.level == 0 && std::pair{cellWidth, cellHeight} == cellAt(0)) {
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
