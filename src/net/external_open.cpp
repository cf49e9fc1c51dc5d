#include "net/external_open.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "net/process_spawn.h"

namespace quillmoss {

namespace {

bool pathExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(std::filesystem::path(path), error);
}

std::vector<std::string> splitAtBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        std::size_t end = text.find_first_of(" \t", at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

bool openWithShell(const std::string& path) {
    if (!pathExists(path)) {
        return false;
    }
    // A file whose name starts with "-" must not read as one of the opener's
    // options.
    std::string argument = path[0] == '-' ? "./" + path : path;
    return spawnDetached("xdg-open", {"xdg-open", argument}, true);
}

bool startProgram(const std::string& program, const std::string& parameters) {
    if (!pathExists(program)) {
        return false;
    }
    std::vector<std::string> arguments = splitAtBlanks(parameters);
    arguments.insert(arguments.begin(), program);
    return spawnDetached(program, arguments, false);
}

}  // namespace quillmoss
