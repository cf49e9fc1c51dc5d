// Hostile and broken pages. Each must give a page or the error page without
// a crash. The layout is one pass: the tokenizer moves forward only, with
// look-aheads of a few bytes or one search for a fixed closing string; each
// message costs a bounded amount of work in its handler; and every row holds
// at most the row's width in indent. The large cases below would run for
// minutes or exhaust memory if any of that were broken, so they need no
// timing asserts (timings belong to the benchmarks).

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "html/html_layout.h"
#include "html/layout_rows.h"
#include "support/layout_cell.h"

namespace quillmoss {
namespace {

using test::cell8x16;
using test::htmlPage;
using test::rowsOf;

constexpr RectT<int> page640 = {0, 0, 640, 480};
const std::u32string errorHeading = U"Error parsing HTML content:\n";

bool isErrorPage(const FlatDocument& doc) {
    return doc.text.starts_with(errorHeading);
}

// What every laid-out page satisfies: the height counts its rows plus one,
// links lie inside the text, and no cell holds a control character.
void expectWellFormed(const FlatDocument& doc) {
    if (isErrorPage(doc)) {
        EXPECT_EQ(doc.bounds, page640);
        EXPECT_TRUE(doc.links.empty());
        return;
    }
    std::size_t rows = std::size_t(std::count(doc.text.begin(), doc.text.end(), U'\n'));
    EXPECT_EQ(doc.bounds, (RectT<int>{0, 0, 640, int(rows + 1) * cell8x16.height}));
    for (const Link& link : doc.links) {
        EXPECT_LE(link.start, link.end);
        EXPECT_LE(link.end, doc.text.size());
    }
    EXPECT_TRUE(std::none_of(doc.text.begin(), doc.text.end(),
                             [](char32_t c) { return c < 32 && c != U'\n'; }));
}

TEST(HtmlBadInput, RandomBytesGiveTheErrorPage) {
    std::mt19937 random(20260101);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(std::size_t(random() % 4000), '\0');
        for (char& b : bytes) {
            b = char(random() & 0xFF);
        }
        FlatDocument doc = layoutHtml(bytes, page640, cell8x16);
        // Without "<html>" somewhere, no random input can pass the skeleton.
        EXPECT_TRUE(isErrorPage(doc)) << round;
        expectWellFormed(doc);
    }
}

TEST(HtmlBadInput, RandomBytesWithoutMarkupInABodyGiveAPage) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(std::size_t(random() % 4000), '\0');
        for (char& b : bytes) {
            b = char(random() & 0xFF);
            if (b == '<') {
                b = '>';
            }
        }
        FlatDocument doc = layoutHtml(htmlPage(bytes), page640, cell8x16);
        EXPECT_FALSE(isErrorPage(doc)) << round;
        expectWellFormed(doc);
    }
}

// Random sequences of real markup, nested and closed at random.
TEST(HtmlBadInput, RandomTagSoupGivesAWellFormedPage) {
    const char* pieces[] = {
        "<p>",
        "</p>",
        "<ul>",
        "</ul>",
        "<ol>",
        "</ol>",
        "<li>",
        "</li>",
        "<dl>",
        "</dl>",
        "<dd>",
        "</dd>",
        "<dt>",
        "<table>",
        "</table>",
        "<td>",
        "</td>",
        "<blockquote>",
        "</blockquote>",
        "<pre>",
        "</pre>",
        "<code>",
        "</code>",
        "<a href=\"u\">",
        "</a>",
        "<a name=\"n\">",
        "<img src=\"s\" alt=\"a b\">",
        "<br>",
        "<hr>",
        "<h3>",
        "</h3>",
        "<div>",
        "word ",
        "longerword",
        " ",
        "\n",
        "\t",
        "&amp;",
        "&#233;",
        "\xC3\xA9",
        "<!-- c -->",
        "<span>",
    };
    std::mt19937 random(42);
    int pages = 0;
    for (int round = 0; round < 200; ++round) {
        std::string body;
        int count = int(random() % 300);
        for (int i = 0; i < count; ++i) {
            body += pieces[random() % std::size(pieces)];
        }
        FlatDocument doc = layoutHtml(htmlPage(body), page640, cell8x16);
        expectWellFormed(doc);
        pages += isErrorPage(doc) ? 0 : 1;
    }
    // Unclosed elements make most rounds fail the skeleton check; some pass.
    EXPECT_GT(pages, 0);
}

TEST(HtmlBadInput, FiveMillionByteDocument) {
    const std::string chunk =
        "<h2>Section</h2><p>Some <a href=\"next.html\">linked</a> text and <code>a &lt; b</code>"
        ".</p><ul><li>one</li><li>two</li></ul><pre>x\ty</pre>\n";
    std::string body;
    while (body.size() < 5000000 - chunk.size()) {
        body += chunk;
    }
    std::size_t chunks = body.size() / chunk.size();
    FlatDocument doc = layoutHtml(htmlPage(body), page640, cell8x16);
    ASSERT_FALSE(isErrorPage(doc));
    EXPECT_EQ(doc.links.size(), chunks);
    EXPECT_EQ(std::count(doc.text.begin(), doc.text.end(), U'\n'), std::ptrdiff_t(chunks * 9));
    expectWellFormed(doc);
}

TEST(HtmlBadInput, FiveMillionBytesOfMarkupCharacters) {
    std::string lessThan(5000000, '<');
    EXPECT_EQ(layoutHtml(htmlPage(lessThan), page640, cell8x16).text,
              errorHeading + U"invalid name at index 42\n" + std::u32string(80, U'<'));

    // References that never close, inside pre and code, where they are decoded.
    std::string references;
    while (references.size() < 5000000) {
        references += "&#123&#&";
    }
    for (const char* element : {"pre", "p><code"}) {
        std::string body = std::string("<") + element + ">" + references + "</code></p></pre>";
        FlatDocument doc = layoutHtml(htmlPage(body), page640, cell8x16);
        EXPECT_FALSE(isErrorPage(doc)) << element;
        expectWellFormed(doc);
    }

    std::string comments;
    while (comments.size() < 5000000) {
        comments += "<!--<!-- -- >";
    }
    EXPECT_EQ(layoutHtml(htmlPage(comments), page640, cell8x16).text,
              errorHeading + U"no html tag");
}

// Runs as long as a page may be, each met once by the tokenizer: a word, an
// attribute value, a comment, a script, and a tag with a million attributes.
TEST(HtmlBadInput, FiveMillionByteRunsInOnePass) {
    const std::string run(5000000, 'x');
    FlatDocument word = layoutHtml(htmlPage(run), page640, cell8x16);
    ASSERT_FALSE(isErrorPage(word));
    EXPECT_EQ(word.text,
              U"\n" + std::u32string(run.size(), U'x'));  // wrapped once, then overflowing

    FlatDocument value = layoutHtml(htmlPage("<a href=\"" + run + "\">v</a>"), page640, cell8x16);
    ASSERT_EQ(value.links.size(), 1u);
    EXPECT_EQ(value.links[0].target.size(), run.size());

    for (const std::string& hidden : {"<!--" + run + "-->", "<script>" + run + "</script>",
                                      "<style>" + run + "</style>", "<?" + run + "?>"}) {
        FlatDocument doc = layoutHtml(htmlPage(hidden + "y"), page640, cell8x16);
        EXPECT_EQ(doc.text, U"y");
    }

    std::string attributes = "<p";
    while (attributes.size() < 5000000) {
        attributes += " a";
    }
    FlatDocument many = layoutHtml(htmlPage(attributes + ">z</p>"), page640, cell8x16);
    EXPECT_EQ(rowsOf(many.text), (std::vector<std::string>{"", "z", ""}));
}

TEST(HtmlBadInput, AMillionLinks) {
    std::string body;
    for (int i = 0; i < 1000000; ++i) {
        body += "<a>x</a>";
    }
    FlatDocument doc = layoutHtml(htmlPage(body), page640, cell8x16);
    ASSERT_FALSE(isErrorPage(doc));
    ASSERT_EQ(doc.links.size(), 1000000u);
    EXPECT_EQ(doc.links.back().end, doc.text.size());
    expectWellFormed(doc);
}

TEST(HtmlBadInput, TenThousandNestedLists) {
    const int depth = 10000;
    for (const char* list : {"ul", "ol"}) {
        std::string open = std::string("<") + list + "><li>";
        std::string close = std::string("</li></") + list + ">";
        std::string body;
        for (int i = 0; i < depth; ++i) {
            body += open + "x";
        }
        for (int i = 0; i < depth; ++i) {
            body += close;
        }
        body += "after";
        FlatDocument doc = layoutHtml(htmlPage(body), page640, cell8x16);
        ASSERT_FALSE(isErrorPage(doc)) << list;
        expectWellFormed(doc);
        std::vector<std::string> rows = rowsOf(doc.text);
        // No row is indented past the row's width; the indent still unwinds
        // exactly as it was built up.
        for (const std::string& row : rows) {
            ASSERT_LE(row.size(), 80u + 3u) << list;
        }
        EXPECT_EQ(rows.back(), "after") << list;
    }
}

TEST(HtmlBadInput, TenThousandNestedElementsOfEveryKind) {
    const int depth = 10000;
    const char* elements[][2] = {{"<blockquote>", "</blockquote>"},
                                 {"<dl><dd>", "</dd></dl>"},
                                 {"<table><td>", "</td></table>"},
                                 {"<a href=\"u\">", "</a>"},
                                 {"<p><code>", "</code></p>"}};
    for (const auto& element : elements) {
        std::string body;
        for (int i = 0; i < depth; ++i) {
            body += std::string(element[0]) + "x ";
        }
        for (int i = 0; i < depth; ++i) {
            body += element[1];
        }
        FlatDocument doc = layoutHtml(htmlPage(body), page640, cell8x16);
        EXPECT_FALSE(isErrorPage(doc)) << element[0];
        expectWellFormed(doc);
    }
}

// An unclosed item indents every following row two more cells; past the
// row's width the rows stop growing.
TEST(HtmlBadInput, IndentStopsAtTheRowWidth) {
    std::string body = "<ul>";
    for (int i = 0; i < 50; ++i) {
        body += "<li>x";
    }
    body += "</ul>";
    std::vector<std::string> rows = rowsOf(layoutHtml(htmlPage(body), page640, cell8x16).text);
    // Items 1 to 39 fit on their rows; from the 40th on the word wraps.
    ASSERT_EQ(rows.size(), 1u + 39u + 2u * 11u + 1u);
    EXPECT_EQ(rows[39], std::string(76, ' ') + "* x");
    EXPECT_EQ(rows[40], std::string(78, ' ') + "* ");
    EXPECT_EQ(rows[41], std::string(80, ' ') + "x");
    EXPECT_EQ(rows[60], std::string(80, ' ') + "* ");
    EXPECT_EQ(rows[61], std::string(80, ' ') + "x");
    EXPECT_EQ(rows.back(), std::string(80, ' '));
}

// Nested anchors copy the one href at every end tag, so a long href under
// many of them multiplies: a 5,000,000-byte page could ask for terabytes.
// The layout refuses such a page as it does when memory runs out. (Here 500
// copies of 1 MB, small enough not to hurt if the bound were lost.)
TEST(HtmlBadInput, NestedAnchorsCannotMultiplyALongTarget) {
    std::string body;
    for (int i = 0; i < 500; ++i) {
        body += "<a>";
    }
    body += "<b href=\"" + std::string(1000000, 'h') + "\">x";
    for (int i = 0; i < 500; ++i) {
        body += "</a>";
    }
    FlatDocument doc = layoutHtml(htmlPage(body), page640, cell8x16);
    std::string reason = std::bad_alloc().what();
    EXPECT_EQ(doc.text, errorHeading + std::u32string(reason.begin(), reason.end()));
}

TEST(HtmlBadInput, ManyLinksWithLongTargetsAreFine) {
    std::string body;
    for (int i = 0; i < 1000; ++i) {
        body += "<a href=\"" + std::string(1000, 'h') + "\">x</a>";
    }
    body += "<a><a><a><b href=\"" + std::string(10000, 'n') + "\">x</a></a></a>";
    FlatDocument doc = layoutHtml(htmlPage(body), page640, cell8x16);
    ASSERT_FALSE(isErrorPage(doc));
    EXPECT_EQ(doc.links.size(), 1003u);
    EXPECT_EQ(doc.links.back().target.size(), 10000u);
}

}  // namespace
}  // namespace quillmoss
