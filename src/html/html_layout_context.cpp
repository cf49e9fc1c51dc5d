// The state operations of the HTML layout: the element stack, the indent and the links.

#include "html/html_layout_context.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "html/entity.h"

namespace quillmoss {

namespace {

// A page's links normally hold each attribute byte once; this leaves room
// for modest nesting and for small pages.
constexpr std::uint64_t linkBytesPerBodyByte = 4;
constexpr std::uint64_t linkBytesSlack = 65536;

}  // namespace

HtmlLayoutContext::HtmlLayoutContext(RectT<int> rect, CellSize cell, std::size_t bodySize)
    : writer(rect, cell, bodySize),
      openElements{TagId::Html},
      linkBytesLeft(std::uint64_t(bodySize) * linkBytesPerBodyByte + linkBytesSlack) {}

void reserveLinks(HtmlLayoutContext& context, std::string_view body) {
    // Every link comes from a start tag a or img, so the tags that begin with
    // those letters bound the count, and the list need not move while it
    // grows. A page made of little else than such tags gets room for one per
    // 16 bytes; beyond that the list grows as usual.
    std::size_t bound = 0;
    for (std::size_t i = body.find('<'); i != std::string_view::npos; i = body.find('<', i + 1)) {
        char next = i + 1 < body.size() ? body[i + 1] : '\0';
        bound += next == 'a' || next == 'A' || next == 'i' || next == 'I';
    }
    context.links.reserve(std::min(bound, body.size() / 16 + 16));
}

bool isOnTop(const HtmlLayoutContext& context, TagId id) {
    return !context.openElements.empty() && context.openElements.front() == id;
}

void pushElement(HtmlLayoutContext& context, TagId id) {
    context.openElements.push_front(id);
}

void popElement(HtmlLayoutContext& context) {
    context.openElements.pop_front();
}

void setIndent(HtmlLayoutContext& context, std::int64_t indent) {
    context.requestedIndent = indent;
    std::int64_t columns = context.writer.columns();
    // newLine() writes no spaces for an indent of 0 or below.
    context.writer.indent = int(std::max<std::int64_t>(0, std::min(indent, columns)));
}

void addIndent(HtmlLayoutContext& context, std::int64_t delta) {
    setIndent(context, context.requestedIndent + delta);
}

void addLink(HtmlLayoutContext& context, std::uint64_t start, std::uint64_t end,
             std::string_view target, std::string_view anchor) {
    // Counted as decoded; no reference is more than a fifth longer decoded
    // than written.
    Link link = {start, end, decodeReferences(target), decodeReferences(anchor)};
    std::uint64_t bytes = link.target.size() + link.anchor.size();
    if (bytes > context.linkBytesLeft) {
        throw std::bad_alloc();
    }
    context.linkBytesLeft -= bytes;
    context.links.push_back(std::move(link));
}

}  // namespace quillmoss
