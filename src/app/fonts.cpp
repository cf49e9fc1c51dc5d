// Creates and frees the browser's fonts. Kept apart from the rest of the view
// state, so that code that only lays pages out (the layout-dump tool) does
// not bring in the font code with it.

#include "app/fonts.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/settings.h"
#include "app/shell.h"
#include "doc/cell_limits.h"
#include "text/bitmap_font.h"
#include "text/streaming_font.h"
#include "text/truetype_font.h"

namespace quillmoss {

std::vector<std::unique_ptr<FontAtlas>> fonts;
FontAtlas* pageFont = nullptr;
FontAtlas* promptFont = nullptr;
FontAtlas* statusFont = nullptr;

namespace {

FontAtlas* keep(std::unique_ptr<FontAtlas> atlas) {
    fonts.push_back(std::move(atlas));
    return fonts.back().get();
}

// The page and status fonts are static atlases of their own; the prompt font
// streams its glyphs while the prompt is open. A file that cannot be opened as
// a font leaves every role on the built-in font, and the cell stays the
// built-in font's.
void createTrueTypeFonts(const FontSetting& setting) {
    std::unique_ptr<FontAtlas> page = loadTrueTypeFont(setting.fontFile, setting.fontSize);
    if (!page) {
        return;
    }
    pageFont = keep(std::move(page));
    promptFont = keep(createStreamingFont(setting.fontFile, setting.fontSize));
    if (std::unique_ptr<FontAtlas> status = loadTrueTypeFont(setting.fontFile, setting.fontSize)) {
        statusFont = keep(std::move(status));
    }
}

void loadBitmapFontForAllRoles(FontType type, int& fontCellWidth, int& fontCellHeight) {
    auto atlas = std::make_unique<FontAtlas>();
    loadBitmapFont(*atlas, type, fontCellWidth, fontCellHeight);
    pageFont = promptFont = statusFont = keep(std::move(atlas));
}

}  // namespace

void createFonts() {
    int fontCellWidth = 8;
    int fontCellHeight = 8;
    loadBitmapFontForAllRoles(FontType::vga, fontCellWidth, fontCellHeight);
    if (settings.font && settings.font->fontType == FontType::cga) {
        loadBitmapFontForAllRoles(FontType::cga, fontCellWidth, fontCellHeight);
    } else if (settings.font && settings.font->fontType == FontType::ttf) {
        createTrueTypeFonts(*settings.font);
    }

    if (settings.fontscale) {
        // A factor whose cell would pass the largest cell is ignored.
        std::int64_t w = std::int64_t(fontCellWidth) * *settings.fontscale;
        std::int64_t h = std::int64_t(fontCellHeight) * *settings.fontscale;
        if (w <= maxCellSize && h <= maxCellSize) {
            fontCellWidth = int(w);
            fontCellHeight = int(h);
        }
    }
    // The font's cell is the lower bound of the grid's cell.
    std::pair<int, int> candidate = settings.charSize.value_or(std::pair{cellWidth, cellHeight});
    cellWidth = std::max(candidate.first, fontCellWidth);
    cellHeight = std::max(candidate.second, fontCellHeight);
}

void destroyFonts() {
    for (std::unique_ptr<FontAtlas>& font : fonts) {
        destroyFont(std::move(font));
    }
    fonts.clear();
    pageFont = promptFont = statusFont = nullptr;
}

}  // namespace quillmoss
