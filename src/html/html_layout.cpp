// The driver of the HTML layout: tokenizer, skeleton check and error page.

#include "html/html_layout.h"

#include <exception>
#include <stdexcept>

#include "base/pixel_math.h"
#include "base/utf8.h"
#include "html/element_table.h"
#include "html/entity.h"

namespace quillmoss {

namespace {

void checkSkeleton(const HtmlLayoutContext& context) {
    if (!context.htmlOpened || !context.htmlClosed) {
        throw std::runtime_error("no html tag");
    }
    if (!context.headOpened || !context.headClosed) {
        throw std::runtime_error("no head tag");
    }
    if (!context.titleOpened || !context.titleClosed) {
        throw std::runtime_error("no title tag");
    }
    if (!context.bodyOpened || !context.bodyClosed) {
        throw std::runtime_error("no body tag");
    }
}

// The exception text, decoded like page text so that input bytes quoted in
// a tokenizer message show as the characters they are.
FlatDocument errorPage(const char* reason, RectT<int> rect) {
    FlatDocument doc;
    doc.bounds = {0, 0, rect.w, rect.h};
    doc.text = U"Error parsing HTML content:\n" + decodeUtf8String(reason);
    return doc;
}

}  // namespace

FlatDocument layoutHtml(const std::string& body, RectT<int> rect, CellSize cell) {
    try {
        HtmlLayoutContext context(rect, cell, body.size());
        context.writer.source = body;
        reserveLinks(context, body);
        HtmlParser parser(body, [&context](const Message& m) { dispatchMessage(context, m); });
        parser.parse();
        checkSkeleton(context);
        FlatDocument doc;
        doc.title = decodeReferences(context.titleText);
        doc.links = std::move(context.links);
        context.writer.finish(doc, saturatingAdd(context.writer.y, context.writer.cell.height));
        return doc;
    } catch (const std::exception& e) {
        return errorPage(e.what(), rect);
    }
}

}  // namespace quillmoss
