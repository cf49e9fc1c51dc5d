#include "doc/document_index.h"

#include "doc/installation.h"

namespace quillmoss {

namespace {

DocumentIndex docIndex;

}  // namespace

void indexDocument() {
    DocumentIndex index;
    index.text = docText.data();
    index.textSize = docText.size();
    index.links = docLinks.data();
    index.linkCount = docLinks.size();
    index.rows = findRowStarts(docText);
    index.firstLinks = coverLinks(docLinks, LinkPrecedence::first);
    index.lastLinks = coverLinks(docLinks, LinkPrecedence::last);
    index.linkStarts = findLinkStarts(docLinks, docText.size());
    for (std::size_t k = 0; k < docLinks.size(); ++k) {
        index.anchors.try_emplace(docLinks[k].anchor, int(k));
    }
    docIndex = std::move(index);
}

const DocumentIndex& documentIndex() {
    if (docIndex.text != docText.data() || docIndex.textSize != docText.size() ||
        docIndex.links != docLinks.data() || docIndex.linkCount != docLinks.size()) {
        indexDocument();
    }
    return docIndex;
}

}  // namespace quillmoss
