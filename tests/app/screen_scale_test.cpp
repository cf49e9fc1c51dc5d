// Tests of reading the screen's scale and of what it scales.

#include "app/screen_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/fonts.h"
#include "app/settings.h"
#include "app/shell.h"
#include "support/fresh_state.h"
#include "support/offscreen_canvas.h"
#include "text/font_fixtures.h"
#include "text/truetype_font.h"

namespace quillmoss {
namespace {

TEST(ScreenScale, XftDpiOfTheResourceDatabase) {
    const struct {
        const char* resources;
        std::optional<double> scale;
    } cases[] = {
        {"Xft.dpi:\t192\n", 2.0},
        {"Xcursor.size: 24\nXft.dpi: 144\nXft.hinting: 1\n", 1.5},
        {"Xft.dpi:96", 1.0},
        {"  Xft.dpi  :  120  \r\n", 1.25},
        {"Xft.dpi: 96\nXft.dpi: 192\n", 2.0},  // the last one wins
        {"Xft.dpi: 0\n", std::nullopt},
        {"Xft.dpi: -96\n", std::nullopt},
        {"Xft.dpi: lots\n", std::nullopt},
        {"Xft.dpi: 96dpi\n", std::nullopt},
        {"Xft.dpix: 192\n", std::nullopt},
        {"*dpi: 192\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xftDpiScale(c.resources), c.scale) << c.resources;
    }
}

TEST(ScreenScale, GdkScaleThenQtScaleFactor) {
    const struct {
        const char* gdk;
        const char* qt;
        std::optional<double> scale;
    } cases[] = {
        {"2", nullptr, 2.0}, {nullptr, "1.5", 1.5},        {"2", "3", 2.0},
        {"0", "1.25", 1.25}, {"x", nullptr, std::nullopt}, {nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        c.gdk ? ::setenv("GDK_SCALE", c.gdk, 1) : ::unsetenv("GDK_SCALE");
        c.qt ? ::setenv("QT_SCALE_FACTOR", c.qt, 1) : ::unsetenv("QT_SCALE_FACTOR");
        EXPECT_EQ(environmentScale(), c.scale)
            << (c.gdk ? c.gdk : "-") << " " << (c.qt ? c.qt : "-");
    }
    ::unsetenv("GDK_SCALE");
    ::unsetenv("QT_SCALE_FACTOR");
}

// A window of the offscreen driver has no X display and its renderer's
// pixels are its own: the scale is the environment's, else 1.
TEST(ScreenScale, WithoutADesktopsWordTheScaleIsOne) {
    test::OffscreenCanvas canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(screenScale(mainWindow, renderer), 1.0);
    ::setenv("GDK_SCALE", "2", 1);
    EXPECT_EQ(screenScale(mainWindow, renderer), 2.0);
    ::setenv("GDK_SCALE", "100", 1);
    EXPECT_EQ(screenScale(mainWindow, renderer), 8.0) << "no screen is that dense";
    ::unsetenv("GDK_SCALE");
    EXPECT_EQ(windowPixels(300, 200).x, 300);
}

// The scale multiplies the TrueType size (the cell follows the font) and
// the bitmap cell by whole steps.
TEST(ScreenScale, TheScaleMultipliesFontSizesAndTheBitmapCellByWholeSteps) {
    const struct {
        double scale;
        std::optional<FontType> font;
        std::optional<int> fontscale;
        int cellWidth;   // bitmap fonts
        int cellHeight;  // bitmap fonts; the em for DejaVu Sans Mono 16
    } cases[] = {
        {2, std::nullopt, std::nullopt, 16, 32},
        {2, FontType::cga, std::nullopt, 16, 16},
        {1.5, std::nullopt, std::nullopt, 16, 32},
        {1.25, std::nullopt, std::nullopt, 8, 16},
        {3, std::nullopt, 2, 48, 96},
        {2, FontType::ttf, std::nullopt, 0, 32},
        {1.25, FontType::ttf, std::nullopt, 0, 20},
        {2, FontType::ttf, 2, 0, 64},
    };
    for (const auto& c : cases) {
        test::resetState();
        displayScale = c.scale;
        settings.fontscale = c.fontscale;
        if (c.font) {
            settings.font =
                FontSetting{*c.font, *c.font == FontType::ttf ? test::dejaVuSansMono : "",
                            *c.font == FontType::ttf ? 16 : 0};
        }
        test::OffscreenCanvas canvas(64, 64);
        ASSERT_TRUE(canvas.ok());
        SCOPED_TRACE(c.scale);
        if (c.font == FontType::ttf) {
            EXPECT_EQ(pageFont->pixelHeight, float(c.cellHeight));
            EXPECT_EQ(statusFont->pixelHeight, float(c.cellHeight));
            EXPECT_EQ(promptFont->pixelHeight, float(c.cellHeight));
            EXPECT_EQ(std::pair(cellWidth, cellHeight), fontCellSize(*pageFont));
        } else {
            EXPECT_EQ(cellWidth, c.cellWidth);
            EXPECT_EQ(cellHeight, c.cellHeight);
        }
    }
}

}  // namespace
}  // namespace quillmoss
