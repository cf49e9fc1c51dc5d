#include "net/response_head.h"

#include <string_view>

namespace quillmoss {

std::size_t readHeadLine(char* data, std::size_t size, std::size_t count, void* head) {
    auto& h = *static_cast<ResponseHead*>(head);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        h.complete = false;  // an interim answer's head came before this one
    } else if (line == "\r\n" || line == "\n") {
        h.complete = true;
    }
    return line.size();
}

}  // namespace quillmoss
