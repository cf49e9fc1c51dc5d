#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace quillmoss {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// An easy handle for one browser transfer of url. It never follows
// redirects and speaks only http, https, gopher and gophers, whatever the
// address says: a page must not make the browser read local files or talk
// to other local services. Null when the handle cannot be made so.
EasyHandle openPageTransfer(const std::string& url);

}  // namespace quillmoss
