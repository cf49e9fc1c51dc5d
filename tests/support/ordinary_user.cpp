#include "support/ordinary_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace quillmoss::test {

namespace {

constexpr uid_t nobody = 65534;

// Gives up root for good; false when that failed, so the job must not run.
bool becomeNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

}  // namespace

std::string asOrdinaryUser(const std::filesystem::path& tree,
                           const std::function<std::string()>& job) {
    bool root = ::geteuid() == 0;
    if (root) {
        std::error_code error;
        ::lchown(tree.c_str(), nobody, nobody);
        for (std::filesystem::recursive_directory_iterator it(tree, error), end;
             !error && it != end; it.increment(error)) {
            ::lchown(it->path().c_str(), nobody, nobody);
        }
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "";
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (!root || becomeNobody()) {
            std::string result = job();
            for (std::size_t done = 0; done < result.size();) {
                ssize_t n = ::write(pipeEnds[1], result.data() + done, result.size() - done);
                if (n <= 0 && errno != EINTR) {
                    break;
                }
                done += n > 0 ? std::size_t(n) : 0;
            }
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    if (child > 0) {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            result.append(buffer, std::size_t(n));
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(pipeEnds[0]);
    return result;
}

}  // namespace quillmoss::test
