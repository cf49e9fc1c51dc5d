#pragma once

// A file written under a hidden temporary name beside its target and renamed
// over it only when complete, so a failed download never damages what the
// target held and leaves nothing behind.

#include <cstdio>
#include <string>

namespace quillmoss {

struct ReplacementFile {
    std::string target;
    std::string temporary;
    std::FILE* stream = nullptr;
};

// Creates the temporary file ".NAME.XXXXXX" beside target, with the mode an
// existing target has (else that of a new file). Returns 0, or the errno
// value of the failure.
int openReplacement(const std::string& target, ReplacementFile& file);

// Closes the temporary file and renames it over the target. Returns 0, or
// the errno value of the failure, after which the temporary file is gone.
int commitReplacement(ReplacementFile& file);

// Closes and removes the temporary file; the target stays as it was.
void discardReplacement(ReplacementFile& file);

}  // namespace quillmoss
