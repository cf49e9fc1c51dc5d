#pragma once

// The Gemini hosts met so far and the certificate each presented first
// ("trust on first use"), in $XDG_DATA_HOME/quillmoss/known_hosts, one line
// a host:
//
//     HOST:PORT SHA256-OF-THE-PUBLIC-KEY-IN-HEX NOT-AFTER-IN-SECONDS-SINCE-1970
//
// The file is changed through the store module (base/store_file.h): under a
// lock, replaced whole by a rename, written through a symlink.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/store_file.h"

namespace quillmoss {

struct KnownHost {
    std::string hostPort;       // "host:port", an IPv6 address in brackets
    std::string fingerprint;    // SHA-256 of the SubjectPublicKeyInfo DER, 64 lowercase hex digits
    std::int64_t notAfter = 0;  // the certificate's expiry, seconds since 1970 UTC
};

// The store is read whole or not at all, up to this size: room for far more
// than 100,000 hosts.
inline constexpr std::size_t maxKnownHostsBytes = std::size_t(16) << 20;

// $XDG_DATA_HOME/quillmoss/known_hosts, else ~/.local/share/quillmoss/known_hosts
// (an XDG_DATA_HOME that is not absolute counts as unset); empty when
// neither variable gives a place.
std::string knownHostsPath();

// One line of the file, without its line end; none when it is not one.
std::optional<KnownHost> parseKnownHostLine(std::string_view line);
std::string formatKnownHostLine(const KnownHost& host);

struct KnownHostsRead {
    bool ok = false;  // the store was read whole; one that is not there holds no host
    std::vector<KnownHost> hosts;
    std::string reason;  // otherwise why not: "permission denied", "bad line 3", ...
};

// The hosts of a store's text, a host listed twice with its last line. Every
// line but an empty one must be a host line: one that is not may have been
// meant for any host, so a store holding it is not read at all.
KnownHostsRead parseKnownHosts(std::string_view text);
std::string formatKnownHosts(const std::vector<KnownHost>& hosts);

// The hosts in the file at path: none when there is no file; not ok when it
// is there but is not a regular file of at most maxKnownHostsBytes that
// parses whole.
KnownHostsRead readKnownHosts(const std::string& path);

struct KnownHostCheck {
    bool accepted = false;  // false: another key than the stored one, or an unreadable store
    // What became of the store: cannotRead when it is there but cannot be
    // read whole, so that no certificate can be checked (never accepted);
    // cannotWrite when the certificate was accepted but could not be stored.
    StoreUpdate store;
};

// Checks the certificate a host presented against the store at
// knownHostsPath(), now being seconds since 1970: a host met for the first
// time is stored; a known one must present the stored key, unless the stored
// certificate has expired by now, when the new one replaces it. A new expiry
// with the same key is stored too. The store is changed under its lock, after
// reading it again, so that processes meeting new hosts at once keep them all.
KnownHostCheck checkKnownHost(const KnownHost& seen, std::int64_t now);

// Stores seen for its host, replacing whatever was stored for that host only:
// the user's answer to a refused changed certificate.
StoreUpdate trustKnownHost(const KnownHost& seen);

}  // namespace quillmoss
