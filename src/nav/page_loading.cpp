// Loading pages and files and following links into the history.

#include "nav/page_loading.h"

#include <filesystem>
#include <optional>

#include "base/ascii.h"
#include "base/local_file.h"
#include "doc/document_types.h"
#include "doc/installation.h"
#include "nav/gemini_page.h"
#include "nav/history.h"
#include "nav/local_path.h"
#include "nav/page_state.h"
#include "nav/view_requests.h"
#include "net/failure_text.h"
#include "net/fetch.h"
#include "net/url.h"

namespace quillmoss {

PageState pageState;
FetchFailure lastLoadFailure = FetchFailure::none;

namespace {

// No page file is read that is larger: a page of that size is far past
// anything the layouts are made for, and the limit keeps a link to a huge
// or endless file from taking the machine's memory.
constexpr std::size_t maxPageFileBytes = 50'000'000;

// A link's target made absolute against the page; empty when there is none
// or it cannot be resolved.
std::string resolvedTarget(const Link& link) {
    // Against the shown address, so that a link to a place on a page reached
    // by a sensitive answer does not carry the answer along.
    return link.target.empty() ? std::string() : resolveUrl(link.target, shownAddress(pageState));
}

// Links on a page read from a file may name files beside it. Addresses have
// no base there, so such a target is taken as a path relative to the page's
// own file. Empty unless that path exists.
std::string linkedFilePath(const Link& link) {
    if (pageState.url.empty() || isSupportedUrl(pageState.url) || link.target.empty() ||
        isSupportedUrl(link.target)) {
        return {};
    }
    std::filesystem::path path = std::filesystem::path(pageState.url).parent_path() / link.target;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    return path.string();
}

// Stores the page being left, with its scroll position, in the history and
// pushes the new one, shown from the top.
void enterHistory(const std::string& address) {
    if (!docUrl.empty()) {
        storeCurrent(docUrl, scrollX, scrollY);
    }
    pushEntry(address);
    scrollX = 0;
    scrollY = 0;
}

// Reads a page file into the page state: openFile without its report.
bool readPageFile(const std::string& path) {
    pendingQuestion = {};
    std::error_code error;
    std::filesystem::path fsPath(path);
    if (!std::filesystem::exists(fsPath, error)) {
        return false;
    }
    std::optional<std::string_view> contentType = contentTypeForPath(path);
    if (!contentType) {
        return false;
    }
    // A directory with a known ending opens as an empty page; FIFOs,
    // devices and other files that are not regular are refused.
    std::string body;
    if (!std::filesystem::is_directory(fsPath, error)) {
        std::optional<std::string> bytes = readLocalFile(path, maxPageFileBytes);
        if (!bytes) {
            return false;
        }
        body = std::move(*bytes);
    }
    pageState.clear();
    pageState.url = path;
    pageState.contentType = *contentType;
    pageState.body = std::move(body);
    return true;
}

}  // namespace

bool loadPage(const std::string& url, bool sensitiveQuery) {
    pendingQuestion = {};
    std::string scheme;
    urlScheme(url, scheme);  // the parser lowercases it
    if (scheme == "gemini") {
        return loadGeminiPage(url, sensitiveQuery);
    }
    FetchResult result;
    bool gopher = scheme == "gopher";
    bool fetched = gopher ? fetchGopher(url, result) : fetchHttp(url, result);
    lastLoadFailure = fetched ? FetchFailure::none : result.failure;
    if (!fetched) {
        if (!quitRequested) {
            postLoadMessage(fetchFailureMessage(result));
        }
        return false;
    }
    pageState.clear();
    pageState.url = url;
    pageState.body = std::move(result.body);
    pageState.contentType = std::move(result.contentType);
    pageState.sensitiveQuery = sensitiveQuery;
    return true;
}

bool navigate(const std::string& url, bool sensitiveQuery) {
    if (url.empty() || !isSupportedUrl(url) || !loadPage(url, sensitiveQuery)) {
        return false;
    }
    // A Gemini page that was redirected goes in under the address it was
    // redirected to.
    enterHistory(shownAddress(pageState));
    newPageStored = true;
    needsLayout = true;
    return true;
}

LinkDestination linkDestination(const Link& link) {
    LinkDestination destination;
    destination.address = resolvedTarget(link);
    if (destination.address.empty()) {
        destination.file = linkedFilePath(link);
    }
    return destination;
}

void reload() {
    titleChanged = true;
    if (askPendingQuestion()) {
        return;
    }
    std::string url = pageState.url;
    bool loaded = isSupportedUrl(url) ? loadPage(url, pageState.sensitiveQuery) : openFile(url);
    if (loaded) {
        newPageStored = true;  // the page may have changed since
        needsLayout = true;
    }
}

bool openFile(const std::string& path) {
    if (!readPageFile(path)) {
        if (!path.empty()) {
            postLoadMessage("Cannot open " + path);
        }
        return false;
    }
    newPageStored = true;
    needsLayout = true;
    return true;
}

bool visitFile(const std::string& path) {
    if (!openFile(path)) {
        return false;
    }
    enterHistory(path);
    return true;
}

bool visit(const std::string& text) {
    std::string target(trimBlanks(text));
    if (isSupportedUrl(target)) {
        return navigate(target);
    }
    std::string path = localPath(target);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        postLoadMessage("Cannot open " + target);
        return false;
    }
    return visitFile(path);
}

}  // namespace quillmoss
