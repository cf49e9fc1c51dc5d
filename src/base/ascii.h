#pragma once

// ASCII text whatever the locale: digits, letter case (schemes, hosts, media
// types and tag names are compared in any case, and the bytes of UTF-8 text
// past ASCII are never changed) and the blanks around a text.

#include <algorithm>
#include <string>
#include <string_view>

namespace quillmoss {

// Whether c is one of 0 to 9.
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// c with A to Z made a to z; any other byte as it is.
constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Makes A to Z of text a to z, in place.
inline void lowercase(std::string& text) {
    for (char& c : text) {
        c = asciiLower(c);
    }
}

// Whether a and b are equal once A to Z are made a to z in both.
constexpr bool equalsFolded(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// Whether text starts with prefix, compared as equalsFolded does.
constexpr bool startsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsFolded(text.substr(0, prefix.size()), prefix);
}

// The text without the spaces, TABs, CRs and LFs around it.
constexpr std::string_view trimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace quillmoss
