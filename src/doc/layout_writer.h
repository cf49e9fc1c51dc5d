#pragma once

#include <string>
#include <string_view>

#include "doc/flat_document.h"

namespace quillmoss {

// What a decoded LF does when text is appended code point by code point. The
// bytes of a line never hold one; an over-long form (C0 8A) decodes to it.
enum class LineFeed {
    Dropped,  // like any other control character
    Breaks,   // breakLine()
    NewLine,  // newLine()
};

// The append state every layout builds its text through. It keeps x and y in
// step with the text: x = (code points since the last '\n') x cell.width and
// y = (number of '\n') x cell.height; a position past the largest int stays
// there (saturatingAdd).
// Byte arguments are only read during the call.
struct LayoutWriter {
    std::u32string text;
    RectT<int> area;  // area.w is the wrap width in pixels
    CellSize cell;
    int x = 0;
    int y = 0;
    int indent = 0;      // spaces newLine() writes at the start of a row
    std::string prefix;  // bytes newLine() writes after the indent, one cell each
    // The body being laid out, when the layout hands its own bytes on: how far
    // the writer has come through it tells how large the text will grow.
    std::string_view source;

    // With the size of the body being laid out, the text gets room for one
    // cell per byte up front, which most pages come close to, so a large page
    // is not copied again and again while it grows.
    LayoutWriter(RectT<int> rect, CellSize cellSize, std::size_t bodyBytes = 0);

    // Pushes one code point and advances x by one cell; no width test.
    void append(char32_t c);

    // '\n', then the indent and the prefix.
    void newLine();
    // '\n' alone: a line end that must not repeat the indent or the prefix.
    void breakLine();
    // Four spaces, no width test.
    void appendTab();
    // A token that stays on one row; wraps before it when it would overflow.
    void appendRun(std::string_view bytes);
    // Flowing text wrapped at word boundaries, continuing with indent and prefix.
    // Stops at the first CR or LF byte that begins a word; an LF decoded inside
    // a word starts a new row.
    void appendWords(std::string_view bytes);
    // As appendWords, but wraps and ends lines with breakLine() and shows a
    // TAB as a space.
    void appendWordsPlain(std::string_view bytes);

    // One source line verbatim, one code point per cell: TAB shows as a
    // space, a decoded LF is breakLine(), and CR and the other control
    // characters are dropped. After every code point other than CR and LF,
    // dropped ones included, the row is broken with breakLine() (no indent)
    // when one more cell would pass the wrap width, so long lines continue
    // from the first column instead of being cut.
    void appendHardWrapped(std::string_view line);

    // An image as the text shows it: "[IMG:alt]", or "[IMG]" without alt
    // text, which wraps like appendWordsPlain. No width test before it.
    void appendImageLabel(std::string_view alt);
    // A rule: a space, then hyphens up to one cell short of the right edge.
    // No line end on either side and no width test.
    void appendRule();
    // Whole cells across the wrap width; 0 for an empty cell.
    std::int64_t columns() const;

    // Appends every decoded code point of 32 or more, with tabAsSpace a TAB
    // as a space, and acts on an LF as told; other control characters, CR
    // included, are dropped. No width test.
    void appendDecoded(std::string_view bytes, bool tabAsSpace,
                       LineFeed lineFeed = LineFeed::Dropped);

    // Printable ASCII bytes, each one code point and one cell; no width
    // test. Faster than appendDecoded for text known to hold nothing else.
    void appendAscii(std::string_view bytes);

    // True when n more cells on the current row would pass the wrap width.
    bool overflows(std::size_t n) const;
    // Whole cells left on the current row before the wrap width; 0 for an
    // empty cell.
    std::size_t cellsLeft() const;

    // Moves the text into the document and sets its bounds to
    // (0, 0, area.w, height). The text and the document's links give back
    // room they do not use when it is more than half their size again.
    void finish(FlatDocument& doc, int height);

  private:
    const char* reached = nullptr;  // the furthest byte of source handed in
    std::size_t mapped = 0;         // code points of the text's buffer mapped ahead

    // Room for n more cells. Past the room reserved up front (a page that
    // makes more cells than bytes, such as deep nesting), the text grows to
    // the size it is heading for at the rate it has grown through the body,
    // so it is copied about once instead of at every doubling. The buffer
    // is mapped a step at a time ahead of the text.
    void makeRoom(std::size_t n);
    void note(std::string_view bytes);

    // The word loop of appendWords (plain false) and appendWordsPlain.
    void appendFlowing(std::string_view bytes, bool plain);
};

}  // namespace quillmoss
