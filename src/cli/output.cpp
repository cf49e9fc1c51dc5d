#include "cli/output.h"

#include <cerrno>

#include "cli/failure.h"

namespace quillmoss {

int writeAll(std::FILE* stream, std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        std::fflush(stream) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

std::string writeStandardOutput(std::string_view text) {
    int error = writeAll(stdout, text);
    return error == 0 ? "" : describeWriteFailure("standard output", error);
}

}  // namespace quillmoss
