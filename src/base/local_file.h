#pragma once

// Reading local files that a user, a page or a setting names: only regular
// files, never more than the caller can hold.

#include <cstddef>
#include <optional>
#include <string>

namespace quillmoss {

enum class LocalFileError {
    none,
    missing,     // nothing at the path, or it cannot be opened
    notRegular,  // a directory, FIFO, device or socket
    tooLarge,    // more bytes than the limit
    unreadable,  // a read failed, or memory ran out
};

// The whole of the regular file at path, byte for byte, when it holds at most
// limit bytes. The file is opened without blocking and checked before a byte
// is read, so a FIFO, a device such as /dev/zero or a huge file is refused at
// once; a file that grows past the limit while it is read is refused too.
// Sets *error (when given) to why nothing was returned.
std::optional<std::string> readLocalFile(const std::string& path, std::size_t limit,
                                         LocalFileError* error = nullptr);

}  // namespace quillmoss
