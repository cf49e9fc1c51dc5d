#pragma once

// The Gemini hosts met so far and the certificate each presented first
// ("trust on first use"), in $XDG_DATA_HOME/quillmoss/known_hosts, one line
// a host:
//
//     HOST:PORT SHA256-OF-THE-PUBLIC-KEY-IN-HEX NOT-AFTER-IN-SECONDS-SINCE-1970
//
// The file is always replaced whole, by a rename, so a crash never leaves
// half of it behind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoss {

struct KnownHost {
    std::string hostPort;       // "host:port", an IPv6 address in brackets
    std::string fingerprint;    // SHA-256 of the SubjectPublicKeyInfo DER, 64 lowercase hex digits
    std::int64_t notAfter = 0;  // the certificate's expiry, seconds since 1970 UTC
};

// No known_hosts file is read when larger.
inline constexpr std::size_t maxKnownHostsBytes = 1 << 20;

// $XDG_DATA_HOME/quillmoss/known_hosts, else ~/.local/share/quillmoss/known_hosts
// (an XDG_DATA_HOME that is not absolute counts as unset); empty when
// neither variable gives a place.
std::string knownHostsPath();

// One line of the file, without its line end; none when it is not one.
std::optional<KnownHost> parseKnownHostLine(std::string_view line);
std::string formatKnownHostLine(const KnownHost& host);

// The hosts in the file at path. A missing, unreadable, oversized or
// non-regular file holds none; lines that cannot be parsed are skipped.
std::vector<KnownHost> readKnownHosts(const std::string& path);

// Replaces the file at path by one holding hosts: a temporary file in the
// same folder (made, with the folders above, when missing), synced, then
// renamed over the old one. False when any step fails; the old file is
// untouched then.
bool writeKnownHosts(const std::string& path, const std::vector<KnownHost>& hosts);

struct KnownHostCheck {
    bool accepted = false;     // false: the host presented another key than the stored one
    bool writeFailed = false;  // accepted, but the store could not be updated
};

// Checks the certificate a host presented against the store at
// knownHostsPath(), now being seconds since 1970: a host met for the first
// time is stored; a known one must present the stored key, unless the stored
// certificate has expired by now, when the new one replaces it. A new expiry
// with the same key is stored too.
KnownHostCheck checkKnownHost(const KnownHost& seen, std::int64_t now);

// Stores seen for its host, replacing whatever was stored: the user's answer
// to a refused changed certificate. False when the store could not be written.
bool trustKnownHost(const KnownHost& seen);

}  // namespace quillmoss
