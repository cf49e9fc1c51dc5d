// Hostile bodies for the plain text, Gemini, Gopher menu and Markdown
// layouts: each must give a sound page at every geometry. The bodies are
// large enough that a scan repeated per byte or per token would not finish,
// and the output is held to a fixed number of cells per input byte.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "doc/gemini.h"
#include "doc/gopher_menu.h"
#include "doc/installation.h"
#include "doc/layout_case.h"
#include "doc/markdown.h"
#include "doc/plain_text.h"
#include "support/layout_cell.h"

namespace quillmoss {
namespace {

constexpr std::size_t big = 1000000;

struct Body {
    const char* name;
    std::string bytes;
};

std::string repeat(std::string_view unit, std::size_t totalBytes) {
    std::string s;
    s.reserve(totalBytes);
    while (s.size() + unit.size() <= totalBytes) {
        s += unit;
    }
    return s;
}

std::string randomBytes(std::string_view alphabet, std::uint32_t seed, std::size_t size = big) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s) {
        c = alphabet.empty() ? char(random()) : alphabet[random() % alphabet.size()];
    }
    return s;
}

const std::vector<Body>& hostileBodies() {
    static const std::vector<Body> bodies = [] {
        std::string markup =
            "[]()!*>=`-#0123456789 \t\xC3\xA9"
            "a\x01";
        std::vector<Body> b;
        b.push_back({"random bytes", randomBytes("", 1)});
        b.push_back({"one line of random markup", randomBytes(markup, 2)});
        b.push_back({"lines of random markup", randomBytes(markup + "\n\n\r", 3)});
        b.push_back({"one word", std::string(big, 'x')});
        b.push_back({"spaces", std::string(big, ' ')});
        b.push_back({"tabs", std::string(big, '\t')});
        b.push_back({"control characters", std::string(big, '\x01')});
        b.push_back({"truncated sequences", std::string(big, '\xC3')});
        b.push_back({"openers", std::string(big, '[')});
        b.push_back({"closers", std::string(big, ']')});
        b.push_back({"links without a closing parenthesis", repeat("[a](", big)});
        b.push_back(
            {"deep nesting", std::string(big / 2, '[') + std::string(big / 2, ']') + "(x)"});
        b.push_back({"image with openers", "![" + std::string(big, '[')});
        // Small enough that an indent growing with the number fails the bound
        // below instead of exhausting memory.
        b.push_back({"long list number", std::string(5000, '1') + ". " + repeat("a ", 5000)});
        b.push_back({"bullet", "* " + repeat("a ", big)});
        b.push_back({"quote", "> " + repeat("a ", big)});
        b.push_back({"link line", "=>" + std::string(big, ' ') + "x"});
        b.push_back({"preformatted", "```\n" + std::string(big, 'x')});
        b.push_back({"preformatted controls", "```\n" + std::string(big, '\x01')});
        b.push_back({"code line", "    " + std::string(big, 'x')});
        b.push_back({"menu tabs", "1" + std::string(big, '\t')});
        // The longest line a page may hold, and a million links of each kind.
        b.push_back({"a line of 5,000,000 bytes", randomBytes(markup, 4, 5 * big)});
        b.push_back({"a million addresses", repeat("http:// ", 8 * big)});
        b.push_back({"a million Gemini links", repeat("=>a\n", 4 * big)});
        b.push_back({"a million menu items", repeat("1\t\t\t\n", 5 * big)});
        b.push_back({"a million Markdown links", repeat("[](b)", 5 * big)});
        return b;
    }();
    return bodies;
}

struct Geometry {
    const char* name;
    int cellWidth;
    int width;
};

constexpr Geometry geometries[] = {
    {"80 cells", 8, 640},
    {"one cell", 8, 8},
    {"cell wider than the layout", 16, 8},
};

struct NamedLayout {
    const char* name;
    LayoutFunction layout;

    friend void PrintTo(const NamedLayout& l, std::ostream* os) { *os << l.name; }
};

class BadInput : public testing::TestWithParam<NamedLayout> {};

TEST_P(BadInput, EveryBodyGivesASoundPageAtEveryGeometry) {
    for (const Body& body : hostileBodies()) {
        for (const Geometry& g : geometries) {
            SCOPED_TRACE(std::string(body.name) + ", " + g.name);
            RectT<int> rect{0, 0, g.width, 480};
            CellSize cell{g.cellWidth, 16};
            FlatDocument doc = GetParam().layout(body.bytes, rect, cell);
            test::expectSoundPage(doc, rect, cell);
            EXPECT_LE(doc.text.size(), 32 * body.bytes.size());
            EXPECT_LE(doc.links.size(), body.bytes.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BadInput,
                         testing::Values(NamedLayout{"PlainText", layoutPlainText},
                                         NamedLayout{"Gemini", layoutGemini},
                                         NamedLayout{"GopherMenu", layoutGopherMenu},
                                         NamedLayout{"Markdown", layoutMarkdown}),
                         [](const testing::TestParamInfo<NamedLayout>& info) {
                             return std::string(info.param.name);
                         });

// Each link of a million is laid out once: the layouts make exactly one link
// per unit, in order.
TEST(BadInputLinks, AMillionLinksGiveAMillionLinks) {
    const struct {
        const char* name;
        LayoutFunction layout;
        std::string unit;
    } cases[] = {
        {"plain text", layoutPlainText, "http://a "},
        {"Gemini", layoutGemini, "=>a\n"},
        {"Gopher menu", layoutGopherMenu, "1a\t\t\t\n"},
        {"Markdown", layoutMarkdown, "[a](b) "},
    };
    constexpr std::size_t count = 1000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlatDocument doc =
            c.layout(repeat(c.unit, count * c.unit.size()), {0, 0, 640, 480}, test::cell8x16);
        ASSERT_EQ(doc.links.size(), count);
        for (std::size_t i = 1; i < count; ++i) {
            ASSERT_LE(doc.links[i - 1].end, doc.links[i].start) << i;
        }
    }
}

}  // namespace
}  // namespace quillmoss
