#include "html/layout_rows.h"

#include "base/utf8.h"

namespace quillmoss {

void PrintTo(const Link& link, std::ostream* os) {
    *os << "{" << link.start << ", " << link.end << ", \"" << link.target << "\", \"" << link.anchor
        << "\"}";
}

namespace test {

std::vector<std::string> rowsOf(const std::u32string& text) {
    std::vector<std::string> rows(1);
    for (char32_t c : text) {
        if (c == U'\n') {
            rows.emplace_back();
        } else {
            appendUtf8(rows.back(), std::u32string_view(&c, 1));
        }
    }
    return rows;
}

std::string htmlPage(std::string_view body) {
    return "<html><head><title>T</title></head><body>" + std::string(body) + "</body></html>";
}

std::vector<std::string> errorRows(std::string_view reason) {
    std::vector<std::string> rows = {"Error parsing HTML content:"};
    std::string row;
    for (char c : reason) {
        if (c == '\n') {
            rows.push_back(row);
            row.clear();
        } else {
            row += c;
        }
    }
    rows.push_back(row);
    return rows;
}

}  // namespace test
}  // namespace quillmoss
