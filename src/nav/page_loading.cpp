#include "nav/page_loading.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "app/shell.h"
#include "doc/document_types.h"
#include "doc/installation.h"
#include "nav/history.h"
#include "nav/page_state.h"
#include "nav/wait_cursor.h"
#include "net/external_open.h"
#include "net/fetch_result.h"
#include "net/gopher_fetch.h"
#include "net/http_fetch.h"
#include "net/url.h"

namespace quillmoss {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file, byte for byte, or none when it cannot be read completely.
std::optional<std::string> readFileBytes(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    try {
        char chunk[65536];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
            bytes.append(chunk, n);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return bytes;
}

// A link's target made absolute against the page; empty when there is none
// or it cannot be resolved.
std::string resolvedTarget(const Link& link) {
    return link.target.empty() ? std::string() : resolveUrl(link.target);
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

// Opens a linked file the way navigate loads an address: the page being left
// goes into the history.
void openLinkedFile(const std::string& path) {
    if (!openFile(path)) {
        return;
    }
    if (!docUrl.empty()) {
        storeCurrent(docUrl, scrollX, scrollY);
    }
    pushEntry(path);
    scrollX = 0;
    scrollY = 0;
}

}  // namespace

bool loadPage(const std::string& url) {
    FetchResult result;
    bool fetched = url.starts_with("gopher://") ? fetchGopher(url, result) : fetchHttp(url, result);
    if (!fetched) {
        return false;
    }
    pageState.clear();
    pageState.url = url;
    pageState.body = std::move(result.body);
    pageState.contentType = std::move(result.contentType);
    return true;
}

bool navigate(const std::string& url) {
    if (url.empty() || !isSupportedUrl(url) || !loadPage(url)) {
        return false;
    }
    if (!docUrl.empty()) {
        storeCurrent(docUrl, scrollX, scrollY);
    }
    pushEntry(url);
    scrollX = 0;
    scrollY = 0;
    glyphCheckPending = true;
    needsLayout = true;
    return true;
}

void followFocusedLink(bool newWindow) {
    if (focusedLink < 0 || std::size_t(focusedLink) >= docLinks.size()) {
        return;
    }
    const Link& link = docLinks[std::size_t(focusedLink)];
    std::string address = resolvedTarget(link);
    std::string file = address.empty() ? linkedFilePath(link) : std::string();
    if (newWindow) {
        if (!address.empty() || !file.empty()) {
            startProgram(programPath, address.empty() ? file : address);
        }
        return;
    }
    WaitCursorScope wait;
    if (!address.empty()) {
        navigate(address);
    } else if (!file.empty()) {
        openLinkedFile(file);
    }
    titleChanged = true;
}

void reload() {
    WaitCursorScope wait;
    std::string url = pageState.url;
    bool loaded = isSupportedUrl(url) ? loadPage(url) : openFile(url);
    if (loaded) {
        glyphCheckPending = true;  // the page may have changed since
        needsLayout = true;
    }
    titleChanged = true;
}

bool openFile(const std::string& path) {
    std::error_code error;
    std::filesystem::path fsPath(path);
    if (!std::filesystem::exists(fsPath, error)) {
        return false;
    }
    std::optional<std::string_view> contentType = contentTypeForPath(path);
    if (!contentType) {
        return false;
    }
    std::string body;
    if (!std::filesystem::is_directory(fsPath, error)) {
        std::optional<std::string> bytes = readFileBytes(path);
        if (!bytes) {
            return false;
        }
        body = std::move(*bytes);
    }
    pageState.clear();
    pageState.url = path;
    pageState.contentType = *contentType;
    pageState.body = std::move(body);
    glyphCheckPending = true;
    needsLayout = true;
    return true;
}

}  // namespace quillmoss
