#include "dump_format.h"

#include "doc/utf8.h"

namespace quillmoss {

std::string formatLayoutDump(const FlatDocument& doc) {
    std::string out;
    appendUtf8(out, doc.text);
    if (out.empty() || out.back() != '\n') {
        out += '\n';
    }
    out += "--- title\n" + doc.title + "\n";
    out += "--- bounds\n";
    out += std::to_string(doc.bounds.x) + " " + std::to_string(doc.bounds.y) + " " +
           std::to_string(doc.bounds.w) + " " + std::to_string(doc.bounds.h) + "\n";
    out += "--- links\n";
    for (const Link& link : doc.links) {
        out += std::to_string(link.start) + "\t" + std::to_string(link.end) + "\t" + link.target +
               "\t" + link.anchor + "\n";
    }
    return out;
}

}  // namespace quillmoss
