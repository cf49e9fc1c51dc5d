#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmoss::bench {

enum class DocumentFormat { html, plainText, markdown, gemini, gopherMenu };

inline constexpr DocumentFormat allFormats[] = {DocumentFormat::html, DocumentFormat::plainText,
                                                DocumentFormat::markdown, DocumentFormat::gemini,
                                                DocumentFormat::gopherMenu};

// The file ending the browser selects the format by, with its dot.
std::string_view formatEnding(DocumentFormat format);
// A short name for labels: "html", "txt", "md", "gmi", "gopher".
std::string_view formatName(DocumentFormat format);

// A realistic document of exactly `size` bytes, the same on every run and
// machine: paragraphs with a link about every 20 words, lists, quotes,
// preformatted blocks (and tables in HTML), about 2% non-ASCII words. HTML
// documents keep to the strict dialect, so they lay out without the error
// page, and every section heading holds an anchor. Sizes below a few
// hundred bytes are rounded up to the smallest complete document.
std::string generateDocument(DocumentFormat format, std::size_t size);

// The same HTML document with a definition list wherever a table would
// stand, for comparing with browsers that lay tables out as grids.
std::string generateDocumentWithoutTables(std::size_t size);

// Pages that are hard for one part of a layout, each of about `size` bytes:
// one row of 'a' (plain text); `levels` nested lists around flowing words
// (HTML); nothing but link lines (Gemini, Markdown).
std::string generateLongRow(std::size_t size);
std::string generateDeepNesting(std::size_t levels, std::size_t size);
std::string generateLinkLines(DocumentFormat format, std::size_t size);

// An HTML page listing `linkCount` links, one list item each with a few
// words after the link.
std::string generateLinkList(std::size_t linkCount);

}  // namespace quillmoss::bench
