#include "net/known_hosts.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "base/local_file.h"

namespace quillmoss {

namespace fs = std::filesystem;

namespace {

// Fetches on several threads may meet new hosts at once; each update reads
// and rewrites the whole file.
std::mutex storeMutex;

bool isLowerHex(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The next run of characters up to a space, and the rest after it.
std::string_view takeWord(std::string_view& line) {
    std::size_t space = line.find(' ');
    std::string_view word = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    return word;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A host whose line would not read back is never stored.
bool isStorable(const KnownHost& host) {
    std::optional<KnownHost> back = parseKnownHostLine(formatKnownHostLine(host));
    return back && back->hostPort == host.hostPort;
}

std::vector<KnownHost>::iterator findHost(std::vector<KnownHost>& hosts,
                                          const std::string& hostPort) {
    auto it = hosts.begin();
    while (it != hosts.end() && it->hostPort != hostPort) {
        ++it;
    }
    return it;
}

std::vector<KnownHost> parseKnownHosts(std::string_view text) {
    std::vector<KnownHost> hosts;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (std::optional<KnownHost> host = parseKnownHostLine(line)) {
            // A host listed twice keeps its last line, as a rewrite would.
            auto same = findHost(hosts, host->hostPort);
            if (same != hosts.end()) {
                *same = std::move(*host);
            } else {
                hosts.push_back(std::move(*host));
            }
        }
    }
    return hosts;
}

// The hosts stored at path; false when the file is there but cannot be read,
// so that rewriting it would lose them.
bool loadHosts(const std::string& path, std::vector<KnownHost>& hosts) {
    if (path.empty()) {
        return false;
    }
    LocalFileError error = LocalFileError::none;
    std::optional<std::string> bytes = readLocalFile(path, maxKnownHostsBytes, &error);
    if (!bytes) {
        return error == LocalFileError::missing;
    }
    hosts = parseKnownHosts(*bytes);
    return true;
}

}  // namespace

std::string knownHostsPath() {
    const char* data = ::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') {
        return (fs::path(data) / "quillmoss" / "known_hosts").string();
    }
    const char* home = ::getenv("HOME");
    if (home && home[0] != '\0') {
        return (fs::path(home) / ".local" / "share" / "quillmoss" / "known_hosts").string();
    }
    return {};
}

std::optional<KnownHost> parseKnownHostLine(std::string_view line) {
    KnownHost host;
    host.hostPort = takeWord(line);
    host.fingerprint = takeWord(line);
    std::string_view expiry = takeWord(line);
    std::size_t colon = host.hostPort.rfind(':');
    if (!line.empty() || colon == std::string::npos || colon == 0 ||
        colon + 1 == host.hostPort.size() || host.fingerprint.size() != 64 ||
        !isLowerHex(host.fingerprint) || expiry.empty()) {
        return std::nullopt;
    }
    auto [end, error] =
        std::from_chars(expiry.data(), expiry.data() + expiry.size(), host.notAfter);
    if (error != std::errc() || end != expiry.data() + expiry.size()) {
        return std::nullopt;
    }
    return host;
}

std::string formatKnownHostLine(const KnownHost& host) {
    return host.hostPort + ' ' + host.fingerprint + ' ' + std::to_string(host.notAfter);
}

std::vector<KnownHost> readKnownHosts(const std::string& path) {
    std::optional<std::string> bytes = readLocalFile(path, maxKnownHostsBytes);
    return bytes ? parseKnownHosts(*bytes) : std::vector<KnownHost>();
}

bool writeKnownHosts(const std::string& path, const std::vector<KnownHost>& hosts) {
    if (path.empty()) {
        return false;
    }
    fs::path target(path);
    fs::path folder = target.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return false;
    }
    std::string text;
    for (const KnownHost& host : hosts) {
        text += formatKnownHostLine(host);
        text += '\n';
    }
    std::string temporary = (folder / (target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

KnownHostCheck checkKnownHost(const KnownHost& seen, std::int64_t now) {
    std::lock_guard lock(storeMutex);
    std::string path = knownHostsPath();
    std::vector<KnownHost> hosts;
    bool loaded = loadHosts(path, hosts);
    auto stored = findHost(hosts, seen.hostPort);
    KnownHostCheck check;
    if (stored != hosts.end() && stored->fingerprint != seen.fingerprint &&
        stored->notAfter > now) {
        return check;
    }
    check.accepted = true;
    if (stored == hosts.end()) {
        hosts.push_back(seen);
    } else if (stored->fingerprint != seen.fingerprint || stored->notAfter != seen.notAfter) {
        *stored = seen;
    } else {
        return check;
    }
    check.writeFailed = !loaded || !isStorable(seen) || !writeKnownHosts(path, hosts);
    return check;
}

bool trustKnownHost(const KnownHost& seen) {
    std::lock_guard lock(storeMutex);
    std::string path = knownHostsPath();
    std::vector<KnownHost> hosts;
    if (!isStorable(seen) || !loadHosts(path, hosts)) {
        return false;
    }
    auto stored = findHost(hosts, seen.hostPort);
    if (stored == hosts.end()) {
        hosts.push_back(seen);
    } else {
        *stored = seen;
    }
    return writeKnownHosts(path, hosts);
}

}  // namespace quillmoss
