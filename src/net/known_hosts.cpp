#include "net/known_hosts.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <unordered_map>

namespace quillmoss {

namespace fs = std::filesystem;

namespace {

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

enum class Verdict { refuse, keep, store };

// What a store holding hosts makes of the certificate seen; for store, hosts
// is changed to hold it.
Verdict judge(std::vector<KnownHost>& hosts, const KnownHost& seen, std::int64_t now) {
    auto stored = findHost(hosts, seen.hostPort);
    if (stored == hosts.end()) {
        hosts.push_back(seen);
        return Verdict::store;
    }
    if (stored->fingerprint != seen.fingerprint && stored->notAfter > now) {
        return Verdict::refuse;
    }
    if (stored->fingerprint == seen.fingerprint && stored->notAfter == seen.notAfter) {
        return Verdict::keep;
    }
    *stored = seen;
    return Verdict::store;
}

// Applies change to the hosts of the store at path under its lock, on what
// the file holds then; change returns false to leave the store as it is.
StoreUpdate changeKnownHosts(const std::string& path,
                             const std::function<bool(std::vector<KnownHost>&)>& change) {
    if (path.empty()) {
        return {StoreUpdateOutcome::cannotWrite, "neither XDG_DATA_HOME nor HOME is set"};
    }
    std::string unparsed;
    StoreUpdate update = updateStoreFile(
        path, maxKnownHostsBytes, [&](const std::string& current) -> std::optional<std::string> {
            KnownHostsRead read = parseKnownHosts(current);
            if (!read.ok) {
                unparsed = read.reason;
                return std::nullopt;
            }
            if (!change(read.hosts)) {
                return std::nullopt;
            }
            return formatKnownHosts(read.hosts);
        });
    if (!unparsed.empty()) {
        update = {StoreUpdateOutcome::cannotRead, unparsed};
    }
    return update;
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

KnownHostsRead parseKnownHosts(std::string_view text) {
    KnownHostsRead read;
    std::unordered_map<std::string_view, std::size_t> where;
    std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    read.hosts.reserve(lines);
    where.reserve(lines);
    std::string_view rest = text;
    for (std::size_t number = 1; !rest.empty(); ++number) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        std::optional<KnownHost> host = parseKnownHostLine(line);
        if (!host) {
            read.hosts.clear();
            read.reason = "bad line " + std::to_string(number);
            return read;
        }
        // A host listed twice keeps its last line, as a rewrite would. The
        // key is the host in text, which outlives the map.
        auto [at, added] = where.try_emplace(line.substr(0, line.find(' ')), read.hosts.size());
        if (added) {
            read.hosts.push_back(std::move(*host));
        } else {
            read.hosts[at->second] = std::move(*host);
        }
    }
    read.ok = true;
    return read;
}

std::string formatKnownHosts(const std::vector<KnownHost>& hosts) {
    std::string text;
    for (const KnownHost& host : hosts) {
        text += formatKnownHostLine(host);
        text += '\n';
    }
    return text;
}

KnownHostsRead readKnownHosts(const std::string& path) {
    StoreRead file = readStoreFile(path, maxKnownHostsBytes);
    if (!file.ok) {
        KnownHostsRead read;
        read.reason = std::move(file.reason);
        return read;
    }
    return parseKnownHosts(file.content);
}

KnownHostCheck checkKnownHost(const KnownHost& seen, std::int64_t now) {
    KnownHostCheck check;
    std::string path = knownHostsPath();
    // Most checks meet a known host and need no lock: a rename replaces the
    // file whole, so a read sees the old or the new one.
    KnownHostsRead read = readKnownHosts(path);
    if (!read.ok) {
        check.store = {StoreUpdateOutcome::cannotRead, read.reason};
        return check;
    }
    Verdict verdict = judge(read.hosts, seen, now);
    check.accepted = verdict != Verdict::refuse;
    if (verdict != Verdict::store) {
        return check;
    }
    if (!isStorable(seen)) {
        check.store = {StoreUpdateOutcome::cannotWrite, "not a host name that can be stored"};
        return check;
    }
    // Another process may have changed the store since: the verdict under the
    // lock is the one that counts. When the store cannot be written, the one
    // before stands.
    bool accepted = check.accepted;
    check.store = changeKnownHosts(path, [&](std::vector<KnownHost>& hosts) {
        Verdict again = judge(hosts, seen, now);
        accepted = again != Verdict::refuse;
        return again == Verdict::store;
    });
    check.accepted = check.store.outcome != StoreUpdateOutcome::cannotRead && accepted;
    return check;
}

StoreUpdate trustKnownHost(const KnownHost& seen) {
    if (!isStorable(seen)) {
        return {StoreUpdateOutcome::cannotWrite, "not a host name that can be stored"};
    }
    return changeKnownHosts(knownHostsPath(), [&seen](std::vector<KnownHost>& hosts) {
        auto stored = findHost(hosts, seen.hostPort);
        if (stored == hosts.end()) {
            hosts.push_back(seen);
        } else {
            *stored = seen;
        }
        return true;
    });
}

}  // namespace quillmoss
