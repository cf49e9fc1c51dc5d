// What of the page's address may be shown and kept.

#include "nav/page_state.h"

#include "net/url.h"

namespace quillmoss {

std::string withoutQuery(const std::string& url) {
    // The authority ends at the first '?' (RFC 3986), so that is where the
    // query starts unless a fragment comes first.
    std::size_t query = url.find('?');
    std::size_t fragment = url.find('#');
    if (query == std::string::npos || query > fragment) {
        return url;
    }
    std::string shown = url.substr(0, query);
    if (fragment != std::string::npos) {
        shown += url.substr(fragment);
    }
    return shown;
}

std::string shownAddress(const PageState& page) {
    return page.sensitiveQuery ? withoutQuery(page.url) : page.url;
}

bool isPrivateAddress(const PageState& page) {
    return page.sensitiveQuery || urlHasCredentials(page.url);
}

}  // namespace quillmoss
