#include "dump_format.h"

#include <string>
#include <string_view>

#include "base/utf8.h"

namespace quillmoss {

namespace {

// Output gathered in a small buffer and written whenever it fills, so a
// page of millions of cells is never held a second time as UTF-8.
struct DumpOutput {
    std::FILE* file;
    std::string buffer = {};
    char last = '\0';  // the last byte written out
    bool ok = true;
};

void drain(DumpOutput& out) {
    if (!out.buffer.empty()) {
        out.last = out.buffer.back();
        out.ok =
            std::fwrite(out.buffer.data(), 1, out.buffer.size(), out.file) == out.buffer.size() &&
            out.ok;
        out.buffer.clear();
    }
}

void drainWhenFull(DumpOutput& out) {
    if (out.buffer.size() >= (1 << 16)) {
        drain(out);
    }
}

void put(DumpOutput& out, std::string_view bytes) {
    out.buffer += bytes;
    drainWhenFull(out);
}

void putText(DumpOutput& out, std::u32string_view text) {
    constexpr std::size_t piece = 1 << 14;
    for (std::size_t i = 0; i < text.size(); i += piece) {
        appendUtf8(out.buffer, text.substr(i, piece));
        drainWhenFull(out);
    }
}

// The last byte so far, or '\0' before the first.
char lastByte(const DumpOutput& out) {
    return out.buffer.empty() ? out.last : out.buffer.back();
}

}  // namespace

bool writeLayoutDump(const FlatDocument& doc, std::FILE* file) {
    DumpOutput out{file};
    putText(out, doc.text);
    if (lastByte(out) != '\n') {
        put(out, "\n");
    }
    put(out, "--- title\n");
    put(out, doc.title);
    put(out, "\n--- bounds\n");
    for (int v : {doc.bounds.x, doc.bounds.y, doc.bounds.w}) {
        put(out, std::to_string(v) + " ");
    }
    put(out, std::to_string(doc.bounds.h));
    put(out, "\n--- links\n");
    for (const Link& link : doc.links) {
        put(out, std::to_string(link.start));
        put(out, "\t");
        put(out, std::to_string(link.end));
        put(out, "\t");
        put(out, link.target);
        put(out, "\t");
        put(out, link.anchor);
        put(out, "\n");
    }
    drain(out);
    return out.ok;
}

}  // namespace quillmoss
