#include "document_generator.h"

#include <array>
#include <cstdint>

namespace quillmoss::bench {

namespace {

constexpr std::array<std::string_view, 96> asciiWords = {
    "the",     "of",       "and",     "to",       "in",        "is",      "that",    "for",
    "it",      "as",       "was",     "with",     "be",        "by",      "on",      "not",
    "this",    "are",      "at",      "from",     "have",      "or",      "an",      "they",
    "which",   "one",      "you",     "were",     "all",       "we",      "her",     "she",
    "there",   "would",    "their",   "will",     "when",      "who",     "him",     "been",
    "has",     "more",     "if",      "no",       "out",       "so",      "said",    "what",
    "up",      "its",      "about",   "into",     "than",      "them",    "can",     "only",
    "other",   "new",      "some",    "could",    "time",      "these",   "two",     "may",
    "then",    "do",       "first",   "any",      "my",        "now",     "such",    "like",
    "our",     "over",     "man",     "me",       "even",      "most",    "made",    "after",
    "also",    "did",      "many",    "before",   "must",      "through", "years",   "where",
    "network", "document", "browser", "protocol", "character", "window",  "address", "server",
};

// About one word in fifty: accents, Greek, Cyrillic, CJK and a few symbols,
// so the decoder and the wide code points see real use.
constexpr std::array<std::string_view, 16> otherWords = {
    "café",   "naïve", "Straße", "über",        "façade",   "señor",     "Ελλάδα", "привет",
    "日本語", "中文",  "한국어", "smörgåsbord", "jalapeño", "København", "→",      "€100",
};

// A small, fixed generator (SplitMix64), so every run writes the same bytes.
struct Random {
    std::uint64_t state;

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A number in [low, high].
    std::size_t between(std::size_t low, std::size_t high) {
        return low + std::size_t(next() % (high - low + 1));
    }
    bool oneIn(std::size_t n) { return next() % n == 0; }
};

// What every format writes: words, link texts and targets, and the count of
// words until the next link.
struct Writer {
    Random random{0x51D1A1E5EEDULL};
    std::size_t wordsToLink = 20;
    bool tables = true;
    std::size_t sections = 0;
    std::size_t links = 0;

    std::string_view word() {
        if (random.oneIn(50)) {
            return otherWords[random.next() % otherWords.size()];
        }
        return asciiWords[random.next() % asciiWords.size()];
    }

    std::string words(std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) {
                out += ' ';
            }
            out += word();
        }
        return out;
    }

    // True about every 20 words; count one word first.
    bool linkDue() {
        if (--wordsToLink > 0) {
            return false;
        }
        wordsToLink = random.between(15, 25);
        return true;
    }

    std::string path() {
        ++links;
        std::string out = "/";
        out += asciiWords[random.next() % asciiWords.size()];
        out += '/';
        out += asciiWords[random.next() % asciiWords.size()];
        out += '-';
        out += std::to_string(links);
        return out;
    }

    std::string absoluteAddress() {
        static constexpr std::array<std::string_view, 3> hosts = {
            "https://docs.example.com", "http://www.example.net", "gopher://gopher.example.org"};
        return std::string(hosts[random.next() % hosts.size()]) + path();
    }

    std::string codeLine() {
        static constexpr std::array<std::string_view, 6> shapes = {
            "for (int i = 0; i < count; ++i) {",
            "    total += values[i] * 2;",
            "if (a && b) return x->next;",
            "}",
            "let name = \"value\";",
            "print(format(width, height))"};
        return std::string(shapes[random.next() % shapes.size()]);
    }
};

// `count` words separated by spaces, with `link(text, target)` in place of
// a word about every 20 words.
template <typename LinkFormat>
std::string flowingText(Writer& w, std::size_t count, LinkFormat link) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            out += ' ';
        }
        if (w.linkDue()) {
            std::string text = w.words(w.random.between(1, 3));
            out += link(text, w.random.oneIn(3) ? w.absoluteAddress() : w.path());
        } else {
            out += w.word();
        }
    }
    return out;
}

// Breaks text into lines of at most `width` bytes at spaces, each line
// starting with `lead` and ending with `end`. A markdown link is never split.
std::string wrapLines(std::string_view text, std::size_t width, std::string_view lead,
                      std::string_view end, bool keepBrackets = false) {
    std::string out;
    std::string line(lead);
    std::size_t depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t space = i;
        // A word ends at the next space outside brackets.
        while (space < text.size() && (text[space] != ' ' || (keepBrackets && depth > 0))) {
            if (keepBrackets && (text[space] == '[' || text[space] == '(')) {
                ++depth;
            } else if (keepBrackets && (text[space] == ']' || text[space] == ')') && depth > 0) {
                --depth;
            }
            ++space;
        }
        std::string_view token = text.substr(i, space - i);
        if (line.size() > lead.size() && line.size() + 1 + token.size() > width) {
            out += line;
            out += end;
            line = lead;
        }
        if (line.size() > lead.size()) {
            line += ' ';
        }
        line += token;
        i = space + 1;
    }
    out += line;
    out += end;
    return out;
}

// ---- HTML -------------------------------------------------------------

std::string htmlLink(const std::string& text, const std::string& target) {
    return "<a href=\"" + target + "\">" + text + "</a>";
}

std::string htmlEscapedCode(Writer& w) {
    std::string out;
    for (char c : w.codeLine()) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string htmlBlock(Writer& w) {
    std::size_t kind = w.random.between(0, 19);
    if (kind == 0) {
        ++w.sections;
        return "<h2><a name=\"s" + std::to_string(w.sections) + "\"></a>" +
               w.words(w.random.between(2, 6)) + "</h2>\n";
    }
    if (kind <= 9) {
        std::string out = "<p>" + flowingText(w, w.random.between(40, 140), htmlLink);
        if (w.random.oneIn(4)) {
            out += " <code>" + w.words(2) + "</code> " + w.words(w.random.between(3, 12));
        }
        return out + "</p>\n";
    }
    if (kind <= 12) {
        bool ordered = kind == 12;
        std::string out = ordered ? "<ol>\n" : "<ul>\n";
        for (std::size_t i = w.random.between(3, 8); i > 0; --i) {
            out += "<li>" + flowingText(w, w.random.between(4, 24), htmlLink) + "</li>\n";
        }
        return out + (ordered ? "</ol>\n" : "</ul>\n");
    }
    if (kind <= 14) {
        return "<blockquote><p>" + flowingText(w, w.random.between(20, 80), htmlLink) +
               "</p></blockquote>\n";
    }
    if (kind <= 16) {
        std::string out = "<pre>";
        for (std::size_t i = w.random.between(4, 14); i > 0; --i) {
            out += htmlEscapedCode(w) + "\n";
        }
        return out + "</pre>\n";
    }
    if (kind <= 18 && w.tables) {
        std::string out = "<table>\n";
        for (std::size_t i = w.random.between(3, 8); i > 0; --i) {
            out += "<tr><td>" + w.words(w.random.between(1, 3)) + "</td><td>" +
                   w.words(w.random.between(2, 6)) + "</td><td>" +
                   htmlLink(w.words(w.random.between(1, 2)), w.path()) + "</td></tr>\n";
        }
        return out + "</table>\n";
    }
    std::string out = "<dl>\n";
    for (std::size_t i = w.random.between(2, 5); i > 0; --i) {
        out += "<dt>" + w.words(w.random.between(1, 3)) + "</dt><dd>" +
               flowingText(w, w.random.between(8, 30), htmlLink) + "</dd>\n";
    }
    return out + "</dl>\n";
}

// ---- plain text ---------------------------------------------------------

// Plain text links are bare addresses, written after the words they name.
std::string plainLink(const std::string& text, const std::string& target) {
    return text + " " + (target[0] == '/' ? "https://docs.example.com" + target : target);
}

std::string plainBlock(Writer& w) {
    std::size_t kind = w.random.between(0, 15);
    if (kind == 0) {
        ++w.sections;
        std::string title = std::to_string(w.sections) + ". " + w.words(w.random.between(2, 6));
        return title + "\n" + std::string(title.size(), '=') + "\n\n";
    }
    if (kind <= 9) {
        return wrapLines(flowingText(w, w.random.between(40, 140), plainLink), 72, "", "\n") + "\n";
    }
    if (kind <= 11) {
        std::string out;
        for (std::size_t i = w.random.between(3, 8); i > 0; --i) {
            out += wrapLines(flowingText(w, w.random.between(4, 24), plainLink), 70, "  - ", "\n");
        }
        return out + "\n";
    }
    if (kind <= 13) {
        return wrapLines(flowingText(w, w.random.between(20, 80), plainLink), 70, "> ", "\n") +
               "\n";
    }
    std::string out;
    for (std::size_t i = w.random.between(4, 14); i > 0; --i) {
        out += "    " + w.codeLine() + "\n";
    }
    return out + "\n";
}

// ---- Markdown -------------------------------------------------------------

std::string markdownLink(const std::string& text, const std::string& target) {
    return "[" + text + "](" + target + ")";
}

std::string markdownBlock(Writer& w) {
    std::size_t kind = w.random.between(0, 19);
    if (kind == 0) {
        ++w.sections;
        return "## " + w.words(w.random.between(2, 6)) + "\n\n";
    }
    if (kind <= 9) {
        return wrapLines(flowingText(w, w.random.between(40, 140), markdownLink), 80, "", "\n",
                         true) +
               "\n";
    }
    if (kind <= 12) {
        bool numbered = kind == 12;
        std::string out;
        for (std::size_t i = 1, n = w.random.between(3, 8); i <= n; ++i) {
            std::string marker = numbered ? std::to_string(i) + ". " : "* ";
            out += marker + flowingText(w, w.random.between(4, 24), markdownLink) + "\n";
        }
        return out + "\n";
    }
    if (kind <= 14) {
        return wrapLines(flowingText(w, w.random.between(20, 80), markdownLink), 78, "> ", "\n",
                         true) +
               "\n";
    }
    if (kind <= 17) {
        std::string out;
        for (std::size_t i = w.random.between(4, 14); i > 0; --i) {
            out += "    " + w.codeLine() + "\n";
        }
        return out + "\n";
    }
    if (kind == 18) {
        return "![" + w.words(w.random.between(1, 4)) + "](" + w.path() + ".png)\n\n";
    }
    return "---\n\n";
}

// ---- Gemini -----------------------------------------------------------------

std::string geminiBlock(Writer& w) {
    std::size_t kind = w.random.between(0, 15);
    if (kind == 0) {
        ++w.sections;
        return "## " + w.words(w.random.between(2, 6)) + "\n\n";
    }
    // Gemini links stand on lines of their own: one after the paragraph for
    // every link its words were due.
    std::string links;
    auto collect = [&](const std::string& text, const std::string& target) {
        links += "=> " + target + " " + text + "\n";
        return text;
    };
    if (kind <= 9) {
        std::string text = flowingText(w, w.random.between(40, 140), collect);
        return text + "\n" + links + "\n";
    }
    if (kind <= 11) {
        std::string out;
        for (std::size_t i = w.random.between(3, 8); i > 0; --i) {
            out += "* " + flowingText(w, w.random.between(4, 24), collect) + "\n";
        }
        return out + links + "\n";
    }
    if (kind <= 13) {
        return "> " + flowingText(w, w.random.between(20, 80), collect) + "\n" + links + "\n";
    }
    std::string out = "```\n";
    for (std::size_t i = w.random.between(4, 14); i > 0; --i) {
        out += w.codeLine() + "\n";
    }
    return out + "```\n\n";
}

// ---- Gopher menus -------------------------------------------------------------

constexpr std::string_view gopherHost = "\tgopher.example.org\t70\r\n";

std::string gopherInfo(std::string_view text) {
    return "i" + std::string(text) + "\t" + std::string(gopherHost);
}

std::string gopherBlock(Writer& w) {
    std::size_t kind = w.random.between(0, 15);
    std::string items;
    auto collect = [&](const std::string& text, const std::string& target) {
        char type = "0119h"[w.random.next() % 5];
        std::string selector = type == 'h' ? "URL:http://www.example.net" + target : target;
        items += std::string(1, type) + text + "\t" + selector + std::string(gopherHost);
        return text;
    };
    std::string text;
    std::string lead;
    if (kind == 0) {
        ++w.sections;
        return gopherInfo("") + gopherInfo("## " + w.words(w.random.between(2, 6))) +
               gopherInfo("");
    } else if (kind <= 9) {
        text = flowingText(w, w.random.between(40, 140), collect);
    } else if (kind <= 11) {
        text = flowingText(w, w.random.between(4, 24), collect);
        lead = "  * ";
    } else if (kind <= 13) {
        text = flowingText(w, w.random.between(20, 80), collect);
        lead = "  > ";
    } else {
        std::string out;
        for (std::size_t i = w.random.between(4, 14); i > 0; --i) {
            out += gopherInfo("    " + w.codeLine());
        }
        return out + gopherInfo("");
    }
    std::string out;
    std::string lines = wrapLines(text, 70, lead, "\n");
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find('\n', start);
        out += gopherInfo(std::string_view(lines).substr(start, end - start));
        start = end + 1;
    }
    return out + items + gopherInfo("");
}

// ---- assembling -------------------------------------------------------------

struct Frame {
    std::string head;
    std::string tail;
    // Fills `gap` bytes before the tail with something the format ignores or
    // shows as plain filler.
    std::string (*filler)(Writer&, std::size_t gap);
    std::string (*block)(Writer&);
};

std::string fillerWords(Writer& w, std::size_t length) {
    std::string out;
    while (out.size() < length) {
        out += out.empty() ? "" : " ";
        out += asciiWords[w.random.next() % asciiWords.size()];
    }
    out.resize(length);
    if (!out.empty() && out.back() == ' ') {
        out.back() = 'x';
    }
    return out;
}

// Every filler needs at least this many bytes, which the block loop leaves.
constexpr std::size_t minimumGap = 64;

Frame frameFor(DocumentFormat format) {
    switch (format) {
        case DocumentFormat::html:
            return {
                "<!DOCTYPE html>\n<html>\n<head>\n<title>Generated page</title>\n</head>\n"
                "<body>\n<h1>Generated page</h1>\n",
                "</body>\n</html>\n",
                [](Writer& w, std::size_t gap) {
                    return "<!-- " + fillerWords(w, gap - 10) + " -->\n";
                },
                htmlBlock};
        case DocumentFormat::plainText:
            return {"Generated page\n\n", "",
                    [](Writer& w, std::size_t gap) { return fillerWords(w, gap - 1) + "\n"; },
                    plainBlock};
        case DocumentFormat::markdown:
            return {"# Generated page\n\n", "",
                    [](Writer& w, std::size_t gap) { return fillerWords(w, gap - 1) + "\n"; },
                    markdownBlock};
        case DocumentFormat::gemini:
            return {"# Generated page\n\n", "",
                    [](Writer& w, std::size_t gap) { return fillerWords(w, gap - 1) + "\n"; },
                    geminiBlock};
        case DocumentFormat::gopherMenu:
            return {gopherInfo("Generated page"), ".\r\n",
                    [](Writer& w, std::size_t gap) {
                        return gopherInfo(fillerWords(w, gap - 2 - gopherHost.size()));
                    },
                    gopherBlock};
    }
    return {};
}

}  // namespace

std::string_view formatEnding(DocumentFormat format) {
    switch (format) {
        case DocumentFormat::html:
            return ".html";
        case DocumentFormat::plainText:
            return ".txt";
        case DocumentFormat::markdown:
            return ".md";
        case DocumentFormat::gemini:
            return ".gmi";
        case DocumentFormat::gopherMenu:
            return ".gopher";
    }
    return "";
}

std::string_view formatName(DocumentFormat format) {
    return formatEnding(format).substr(1);
}

namespace {

std::string assembled(Writer& w, DocumentFormat format, std::size_t size) {
    Frame frame = frameFor(format);
    std::string out = frame.head;
    out.reserve(size);
    for (;;) {
        std::string block = frame.block(w);
        if (out.size() + block.size() + frame.tail.size() + minimumGap > size) {
            break;
        }
        out += block;
    }
    std::size_t gap = size > out.size() + frame.tail.size() + minimumGap
                          ? size - out.size() - frame.tail.size()
                          : minimumGap;
    out += frame.filler(w, gap);
    out += frame.tail;
    return out;
}

constexpr std::string_view htmlHead =
    "<!DOCTYPE html>\n<html>\n<head>\n<title>Generated page</title>\n</head>\n<body>\n";
constexpr std::string_view htmlTail = "</body>\n</html>\n";

}  // namespace

std::string generateDocument(DocumentFormat format, std::size_t size) {
    Writer w;
    return assembled(w, format, size);
}

std::string generateDocumentWithoutTables(std::size_t size) {
    Writer w;
    w.tables = false;
    return assembled(w, DocumentFormat::html, size);
}

std::string generateLongRow(std::size_t size) {
    return std::string(size, 'a');
}

std::string generateDeepNesting(std::size_t levels, std::size_t size) {
    Writer w;
    std::string out(htmlHead);
    for (std::size_t i = 0; i < levels; ++i) {
        out += "<ul><li>";
    }
    std::string closing;
    for (std::size_t i = 0; i < levels; ++i) {
        closing += "</li></ul>";
    }
    std::size_t words = out.size() + closing.size() + htmlTail.size();
    out += fillerWords(w, size > words ? size - words : 1);
    out += closing;
    out += htmlTail;
    return out;
}

std::string generateLinkLines(DocumentFormat format, std::size_t size) {
    Writer w;
    std::string out;
    out.reserve(size + 100);
    while (out.size() < size) {
        std::string text = w.words(w.random.between(1, 3));
        if (format == DocumentFormat::gemini) {
            out += "=> " + w.path() + " " + text + "\n";
        } else {
            out += markdownLink(text, w.path()) + "\n";
        }
    }
    return out;
}

std::string generateLinkList(std::size_t linkCount) {
    Writer w;
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<title>Link list</title>\n</head>\n<body>\n<ul>\n";
    for (std::size_t i = 0; i < linkCount; ++i) {
        std::string text = w.words(w.random.between(1, 3));
        out += "<li>" + htmlLink(text, w.path());
        out += " " + w.words(w.random.between(1, 3)) + "</li>\n";
    }
    return out + "</ul>\n</body>\n</html>\n";
}

}  // namespace quillmoss::bench
