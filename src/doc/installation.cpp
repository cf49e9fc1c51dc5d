// Installing a laid-out page as the document the view shows.

#include "doc/installation.h"

#include "doc/document_index.h"

namespace quillmoss {

RectT<int> docBounds;
std::string docUrl;
std::string docTitle;
std::u32string docText;
std::vector<Link> docLinks;

void installPage(LayoutFunction layout, const std::string& body, const std::string& url,
                 RectT<int> rect, CellSize cell) {
    docBounds = {};
    docUrl.clear();
    docTitle.clear();
    docText.clear();
    docLinks.clear();

    if (layout) {
        FlatDocument doc = layout(body, rect, cell);
        docBounds = doc.bounds;
        docTitle = std::move(doc.title);
        docText = std::move(doc.text);
        docLinks = std::move(doc.links);
    }
    indexDocument();
    docUrl = url;
    if (docTitle.empty()) {
        docTitle = url;
    }
}

}  // namespace quillmoss
