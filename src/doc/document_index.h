#pragma once

#include <string>
#include <unordered_map>

#include "doc/flat_document.h"
#include "doc/grid.h"
#include "doc/link_index.h"

namespace quillmoss {

// What the painter, the hit test, link focus, find and the fragment scroll
// need to find cells and links without walking the installed document from
// its start, derived from docText and docLinks once per installation.
struct DocumentIndex {
    // The text and link list it was derived from.
    const char32_t* text = nullptr;
    std::size_t textSize = 0;
    const Link* links = nullptr;
    std::size_t linkCount = 0;

    RowStarts rows;
    LinkCoverage firstLinks;                       // the link under the pointer
    LinkCoverage lastLinks;                        // the link whose colour a cell gets
    LinkStarts linkStarts;                         // where links begin, for the first Tab
    std::unordered_map<std::string, int> anchors;  // the first link of each anchor name
};

// Derives the index of the installed document. installPage() calls it;
// code that changes docText or docLinks in place afterwards calls it again.
void indexDocument();

// The index of the installed document. It is derived again first when
// docText or docLinks were replaced by another buffer or changed size, so its
// positions and link numbers always lie inside them.
const DocumentIndex& documentIndex();

}  // namespace quillmoss
