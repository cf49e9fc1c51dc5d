// Gemini, Gopher menu and Markdown files opened the way the command line
// opens them, laid out by the frame loop and painted with their links.

#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "app/shell.h"
#include "doc/gemini.h"
#include "doc/gopher_menu.h"
#include "doc/installation.h"
#include "doc/markdown.h"
#include "doc/plain_text.h"
#include "html/layout_choice.h"
#include "nav/page_loading.h"
#include "support/offscreen_canvas.h"

namespace quillmoss {
namespace {

TEST(ChooseLayout, FindsTheFormatLayoutsByExactTypeThenByEnding) {
    struct {
        const char* contentType;
        const char* url;
        LayoutFunction layout;
    } cases[] = {
        {"text/markdown", "http://h/page", layoutMarkdown},
        {"text/gemini", "http://h/page", layoutGemini},
        {"text/gopher", "gopher://h/1/", layoutGopherMenu},
        {"", "notes.md", layoutMarkdown},
        {"", "capsule.gmi", layoutGemini},
        {"", "menu.gopher", layoutGopherMenu},
        {"application/octet-stream", "x.gmi", layoutGemini},
        {"text/plain", "x.gmi", layoutPlainText},  // the type comes first
        {"text/gemini", "x.txt", layoutGemini},
        {"text/markdown; charset=utf-8", "http://h/page", nullptr},  // exact types only
        {"text/gemini; lang=en", "x.md", layoutMarkdown},
        {"", "notes.md?x=1", nullptr},
        {"", "notes.MD", nullptr},
        {"", "menu.gophermap", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseLayout(c.contentType, c.url), c.layout) << c.contentType << " " << c.url;
    }
}

struct Cell {
    int row;
    int column;
};

struct FormatPage {
    const char* file;
    std::string target;
    Cell linkCell;   // a cell of the page's one link
    Cell plainCell;  // a cell of text outside it
};

class FormatPages : public testing::TestWithParam<FormatPage> {
  protected:
    test::OffscreenCanvas canvas{640, 480};

    // Row 0 of every glyph of the 8x16 font is blank, so it shows the cell's
    // background.
    SDL_Color background(Cell cell) {
        return canvas.pixel(cell.column * cellWidth + 4, cell.row * cellHeight);
    }
};

TEST_P(FormatPages, OpenedFilesShowTheirLinksColoured) {
    const FormatPage& page = GetParam();
    ASSERT_TRUE(canvas.ok());
    ASSERT_TRUE(openFile(std::string(QUILLMOSS_FIXTURES "/window/") + page.file));
    runBrowsingFrame();
    ASSERT_EQ(docLinks.size(), 1u);
    EXPECT_EQ(docLinks[0].target, page.target);
    EXPECT_EQ(background(page.linkCell), linkBgColor);
    EXPECT_EQ(background(page.plainCell), bgColor);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatPages,
                         testing::Values(FormatPage{"page.gmi", "gemini://h/p", {1, 0}, {0, 0}},
                                         FormatPage{
                                             "page.gopher", "gopher://h:70/1/home", {1, 8}, {0, 8}},
                                         FormatPage{"page.md", "/docs", {1, 4}, {1, 3}}),
                         [](const testing::TestParamInfo<FormatPage>& info) {
                             std::string name = info.param.file;
                             return name.substr(name.find('.') + 1);
                         });

}  // namespace
}  // namespace quillmoss
