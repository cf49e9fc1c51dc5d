#include "doc/graphemes.h"

#include <utf8proc.h>

#include "base/utf8.h"

namespace quillmoss {

int codePointCells(char32_t c) {
    if (c < 0x7F) {
        return 1;
    }
    const utf8proc_property_t* property = utf8proc_get_property(utf8proc_int32_t(c));
    if (property->ignorable) {
        return 0;
    }
    // A mark with no letter before it to join is still shown, in a cell of
    // its own, rather than lost.
    return property->charwidth == 2 ? 2 : 1;
}

int cellsAfterJoining(int cells, char32_t c) {
    return c == 0xFE0F && cells == 1 ? 2 : cells;
}

bool startsCluster(ClusterBreaker& breaker, char32_t c) {
    char32_t previous = breaker.previous;
    breaker.previous = c;
    if (!breaker.started) {
        breaker.started = true;
        breaker.state = 0;
        return true;
    }
    // Between two ASCII characters there is always a boundary, but inside
    // CR LF; the rules' state then starts afresh.
    if (previous < 0x80 && c < 0x80) {
        breaker.state = 0;
        return !(previous == '\r' && c == '\n');
    }
    return utf8proc_grapheme_break_stateful(utf8proc_int32_t(previous), utf8proc_int32_t(c),
                                            &breaker.state);
}

std::size_t nextClusterEnd(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    ClusterBreaker breaker;
    char32_t c;
    const char* p = nextCodePoint(begin + at, end, c);
    startsCluster(breaker, c);
    while (p < end) {
        const char* next = nextCodePoint(p, end, c);
        if (startsCluster(breaker, c)) {
            break;
        }
        p = next;
    }
    return std::size_t(p - begin);
}

std::size_t previousClusterStart(std::string_view text, std::size_t at) {
    if (at > text.size()) {
        at = text.size();
    }
    // The rules read forwards only, so the walk starts at the text's start:
    // the texts edited a cluster at a time (the prompt line) are short.
    for (std::size_t p = 0; p < at;) {
        std::size_t next = nextClusterEnd(text, p);
        if (next >= at) {
            return p;
        }
        p = next;
    }
    return 0;
}

std::size_t textCells(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    ClusterBreaker breaker;
    std::size_t cells = 0;
    int current = 0;  // the cells of the cluster being read
    while (p < end) {
        char32_t c;
        p = nextCodePoint(p, end, c);
        if (startsCluster(breaker, c)) {
            cells += std::size_t(current);
            current = codePointCells(c);
        } else {
            current = cellsAfterJoining(current, c);
        }
    }
    return cells + std::size_t(current);
}

}  // namespace quillmoss
