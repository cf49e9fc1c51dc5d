#include "net/process_spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace quillmoss {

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

}  // namespace quillmoss
