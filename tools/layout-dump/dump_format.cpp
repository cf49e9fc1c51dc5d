#include "dump_format.h"

#include <string>
#include <string_view>

#include "doc/utf8.h"

namespace quillmoss {

namespace {

// Output gathered in a small buffer and written whenever it fills, so a
// page of millions of cells is never held a second time as UTF-8.
class DumpWriter {
  public:
    explicit DumpWriter(std::FILE* out) : out_(out) {}

    void text(std::u32string_view text) {
        constexpr std::size_t piece = 1 << 14;
        for (std::size_t i = 0; i < text.size(); i += piece) {
            appendUtf8(buffer_, text.substr(i, piece));
            drain(false);
        }
    }
    void bytes(std::string_view bytes) {
        buffer_ += bytes;
        drain(false);
    }
    bool finish() {
        drain(true);
        return ok_;
    }
    // The last byte so far, or '\0' before the first.
    char last() const { return buffer_.empty() ? last_ : buffer_.back(); }

  private:
    void drain(bool all) {
        if (buffer_.size() < (1 << 16) && !all) {
            return;
        }
        if (!buffer_.empty()) {
            last_ = buffer_.back();
            ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), out_) == buffer_.size() && ok_;
            buffer_.clear();
        }
    }

    std::FILE* out_;
    std::string buffer_;
    char last_ = '\0';
    bool ok_ = true;
};

}  // namespace

bool writeLayoutDump(const FlatDocument& doc, std::FILE* out) {
    DumpWriter w(out);
    w.text(doc.text);
    if (w.last() != '\n') {
        w.bytes("\n");
    }
    w.bytes("--- title\n");
    w.bytes(doc.title);
    w.bytes("\n--- bounds\n");
    for (int v : {doc.bounds.x, doc.bounds.y, doc.bounds.w}) {
        w.bytes(std::to_string(v) + " ");
    }
    w.bytes(std::to_string(doc.bounds.h));
    w.bytes("\n--- links\n");
    for (const Link& link : doc.links) {
        w.bytes(std::to_string(link.start));
        w.bytes("\t");
        w.bytes(std::to_string(link.end));
        w.bytes("\t");
        w.bytes(link.target);
        w.bytes("\t");
        w.bytes(link.anchor);
        w.bytes("\n");
    }
    return w.finish();
}

}  // namespace quillmoss
