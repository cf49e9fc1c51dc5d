#pragma once

// The files the program keeps and rewrites (the known hosts, and the
// bookmarks, history and feeds): read in a bounded way, and changed by one
// process at a time. A change takes an flock on "NAME.lock" beside the file,
// reads the file again under it, writes the new content to a temporary file
// in the same folder, syncs it and renames it over the file, so that windows
// and processes running at once never lose each other's changes and a crash
// never leaves half a file. A symlinked file is written through to its
// target, and stays a link.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace quillmoss {

struct StoreRead {
    bool ok = false;      // the file was read whole, or there is none (content "")
    std::string content;  // when ok
    std::string reason;   // otherwise why not: "permission denied", "over 16 MiB", ...
};

// The content of the file at path, "" when there is none. The file is opened
// without blocking and checked before a byte is read, so a FIFO, a folder, a
// device or a file of more than limit bytes is refused at once.
StoreRead readStoreFile(const std::string& path, std::size_t limit);

enum class StoreUpdateOutcome {
    changed,      // the new content is in place
    unchanged,    // the change left the file as it was
    cannotRead,   // the file is there but cannot be read whole; nothing was changed
    cannotWrite,  // the file is as it was
};

struct StoreUpdate {
    StoreUpdateOutcome outcome = StoreUpdateOutcome::unchanged;
    // For cannotRead and cannotWrite: why, in a few words ("permission
    // denied", "links into a missing folder /a/b").
    std::string reason;
    bool ok() const {
        return outcome == StoreUpdateOutcome::changed || outcome == StoreUpdateOutcome::unchanged;
    }
};

// Given the whole current content ("" when there is no file yet), the new
// content, or none to leave the file as it is.
using StoreChange = std::function<std::optional<std::string>(const std::string& current)>;

// Applies change to the file at path under its lock: the file is read again
// (up to limit bytes) once the lock is held, so the change always sees what
// other processes wrote before. Missing folders above a file that is not a
// link are made. A link is followed to its target, which must be in a folder
// that exists and can be written; its lock is beside the target. A new
// content over limit bytes is refused, since it could not be read back.
// Waits ten seconds at most for another process's lock.
StoreUpdate updateStoreFile(const std::string& path, std::size_t limit, const StoreChange& change);

}  // namespace quillmoss
