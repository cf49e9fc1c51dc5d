// The header line of a Gemini answer: the parser, the status kind and the
// media type of its meta. Input: the line without its CRLF.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "net/gemini_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    std::string_view line = fuzz::asText(data, size);

    std::string mediaType = geminiMediaType(line);
    FUZZ_CHECK(!mediaType.empty());
    FUZZ_CHECK(mediaType.find(';') == std::string::npos);
    for (char c : mediaType) {
        FUZZ_CHECK(!(c >= 'A' && c <= 'Z'));
    }

    std::optional<GeminiHeader> header = parseGeminiHeader(line);
    if (!header) {
        return 0;
    }
    FUZZ_CHECK(header->status >= 10 && header->status <= 69);
    FUZZ_CHECK(header->meta.size() <= maxGeminiMetaBytes);
    FUZZ_CHECK(header->meta.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    FUZZ_CHECK(line.size() == 2 || line.substr(3) == header->meta);
    FUZZ_CHECK(int(geminiStatusKind(header->status)) == header->status / 10 - 1);

    // What was parsed reads back the same.
    std::string again = std::to_string(header->status) + " " + header->meta;
    std::optional<GeminiHeader> reparsed = parseGeminiHeader(again);
    FUZZ_CHECK(reparsed && reparsed->status == header->status && reparsed->meta == header->meta);
    return 0;
}
