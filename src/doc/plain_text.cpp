#include "doc/plain_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/utf8.h"
#include "doc/layout_writer.h"
#include "doc/source_lines.h"

namespace quillmoss {

namespace {

constexpr std::array<std::string_view, 4> addressPrefixes = {"http://", "https://", "gopher://",
                                                             "gophers://"};

bool isAddressByte(unsigned char b) {
    static constexpr std::string_view punctuation = "-_.~:@/?&=#%+[]!$()*,;";
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
           punctuation.find(char(b)) != std::string_view::npos;
}

// Punctuation that ends a sentence rather than an address.
bool isTrailingPunctuation(char b) {
    return b == '.' || b == ',' || b == ';' || b == ':' || b == '!' || b == '?';
}

// The end of the address [start, end) once the punctuation after it is left
// out: a run of sentence punctuation and of ')' without its '(' in the
// address, taken off one byte at a time from the end.
std::size_t trimTrailing(std::string_view line, std::size_t start, std::size_t end) {
    std::size_t opened = 0;
    std::size_t closed = 0;
    for (std::size_t i = start; i < end; ++i) {
        opened += line[i] == '(';
        closed += line[i] == ')';
    }
    while (end > start) {
        char last = line[end - 1];
        if (last == ')' && closed > opened) {
            --closed;
        } else if (!isTrailingPunctuation(last)) {
            break;
        }
        --end;
    }
    return end;
}

// Finds addresses in one line, each search taking the earliest occurrence of
// any prefix. The next occurrence of every prefix is remembered, so a line is
// scanned at most once per prefix.
class AddressScanner {
  public:
    explicit AddressScanner(std::string_view line) : line_(line) {
        for (std::size_t k = 0; k < addressPrefixes.size(); ++k) {
            next_[k] = line.find(addressPrefixes[k]);
        }
    }

    // The byte range [start, end) of the next address at or after `from`, or
    // false when no prefix occurs there.
    bool find(std::size_t from, std::size_t& start, std::size_t& end) {
        start = std::string_view::npos;
        for (std::size_t k = 0; k < addressPrefixes.size(); ++k) {
            if (next_[k] != std::string_view::npos && next_[k] < from) {
                next_[k] = line_.find(addressPrefixes[k], from);
            }
            start = std::min(start, next_[k]);
        }
        if (start == std::string_view::npos) {
            return false;
        }
        end = start;
        while (end < line_.size() && isAddressByte(line_[end])) {
            ++end;
        }
        end = trimTrailing(line_, start, end);
        return true;
    }

  private:
    std::string_view line_;
    // Next known occurrence of each prefix; npos once a prefix is used up.
    std::array<std::size_t, addressPrefixes.size()> next_;
};

// Maps byte offsets of a line to the text index their code point became,
// moving forward only.
class CellCounter {
  public:
    CellCounter(std::string_view line, std::size_t rowStart)
        : p_(line.data()), begin_(line.data()), end_(line.data() + line.size()), index_(rowStart) {}

    // The text index of the code point that starts at byte offset `offset`.
    std::size_t indexAt(std::size_t offset) {
        while (p_ < begin_ + offset) {
            char32_t c;
            p_ = nextCodePoint(p_, end_, c);
            if (c >= 32 || c == U'\t') {
                ++index_;
            }
        }
        return index_;
    }

  private:
    const char* p_;
    const char* begin_;
    const char* end_;
    std::size_t index_;
};

void layoutLine(std::string_view line, LayoutWriter& writer, std::vector<Link>& links) {
    std::size_t rowStart = writer.text.size();
    writer.appendDecoded(line, true);
    writer.breakLine();

    // Address bytes are ASCII, and an ASCII byte is never part of a longer
    // sequence, so each address byte is exactly one cell.
    AddressScanner scanner(line);
    CellCounter cells(line, rowStart);
    std::size_t from = 0;
    std::size_t start;
    std::size_t stop;
    while (from < line.size() && scanner.find(from, start, stop)) {
        std::size_t first = cells.indexAt(start);
        links.push_back(
            {first, first + (stop - start), std::string(line.substr(start, stop - start)), {}});
        from = stop;
    }
}

}  // namespace

FlatDocument layoutPlainText(const std::string& body, RectT<int> rect, CellSize cell) {
    return layoutLines(body, rect, cell, layoutLine);
}

}  // namespace quillmoss
