#include "nav/page_loading.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "app/shell.h"
#include "doc/document_types.h"
#include "nav/page_state.h"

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

}  // namespace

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
