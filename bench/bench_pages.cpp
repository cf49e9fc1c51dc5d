#include "bench_pages.h"

#include <map>
#include <utility>

#include "app/page_view.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "nav/page_state.h"

namespace quillmoss::bench {

const std::string& benchDocument(DocumentFormat format, std::size_t size) {
    static std::map<std::pair<DocumentFormat, std::size_t>, std::string> documents;
    auto [it, made] = documents.try_emplace({format, size});
    if (made) {
        it->second = generateDocument(format, size);
    }
    return it->second;
}

const std::string& linkListDocument() {
    static const std::string page = generateLinkList(directoryLinks);
    return page;
}

const std::vector<HardPage>& hardPages() {
    static const std::vector<HardPage> pages = {
        {"long_row", "row.txt", generateLongRow(fiveMegabytes)},
        {"deep_nesting", "deep.html", generateDeepNesting(10'000, fiveMegabytes)},
        {"gemini_links", "links.gmi", generateLinkLines(DocumentFormat::gemini, fiveMegabytes)},
        {"markdown_links", "links.md", generateLinkLines(DocumentFormat::markdown, fiveMegabytes)},
    };
    return pages;
}

void setDefaultView() {
    windowWidth = viewportWidth = 640;
    windowHeight = viewportHeight = 480;
    cellWidth = defaultCell.width;
    cellHeight = defaultCell.height;
    maxColumns = 80;
}

void installPage(const std::string& body, const std::string& url) {
    setDefaultView();
    pageState.url = url;
    pageState.contentType.clear();
    pageState.body = body;
    needsLayout = true;
    installDocument();
    scrollX = scrollY = 0;
}

int endScroll() {
    return docBounds.y + docBounds.h - viewportHeight;
}

}  // namespace quillmoss::bench
