#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace quillmoss::test {

// Runs job in a child process with the rights of an ordinary user and
// returns what it returned ("" when the child failed), for tests of what
// file permissions forbid: root passes over them, and the tests may run as
// root. As root, the child runs as nobody, and everything under tree is given
// to nobody first; as anyone else, the child runs as that user. Either way a
// mode of 0 or 0555 bars the job from a file or a folder under tree.
std::string asOrdinaryUser(const std::filesystem::path& tree,
                           const std::function<std::string()>& job);

}  // namespace quillmoss::test
