#pragma once

#include <string>
#include <string_view>

#include "net/fetch_result.h"

namespace quillmoss {

// Fetches a gopher:// document. Gopher servers send no content type, so it
// comes from the item type in the path: menus are "text/gopher", text files
// "text/plain" (or Markdown and Gemini by the address's ending); other items
// are accepted only by the address's ending. A "/hURL:" path is a link to a
// web page and is fetched with fetchHttp. At most maxPageBytes.
bool fetchGopher(const std::string& url, FetchResult& out);

// The content type of a Gopher item at url, whose path (as urlPath gives it)
// is path: from the item type that follows the path's first "/". Empty when
// the type names no document we lay out.
std::string_view gopherContentType(std::string_view url, std::string_view path);

}  // namespace quillmoss
