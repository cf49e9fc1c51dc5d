// Opening files with the desktop's opener and starting programs, without a
// shell and without leaving zombies behind.

#include "net/external_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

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

// Starts a program with exactly these arguments (argv[0] included) and
// returns at once. With searchPath the program name is looked up on PATH,
// otherwise it is a path used as given. False when it could not be started.
bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   bool searchPath) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    int error = searchPath
                    ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                    : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        return false;
    }
    // The started program may run for hours; a thread of its own waits for
    // it so that nothing here blocks and no zombie remains.
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child is reaped if it has already ended, and
        // otherwise stays a zombie until the browser exits.
        waitpid(pid, nullptr, WNOHANG);
    }
    return true;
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
