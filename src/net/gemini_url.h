#pragma once

// gemini:// addresses: what a request needs of one, and redirect targets.

#include <optional>
#include <string>

namespace quillmoss {

inline constexpr const char* defaultGeminiPort = "1965";

struct GeminiAddress {
    std::string host;     // lowercased by the parser; an IPv6 address in brackets
    std::string port;     // defaultGeminiPort unless the address names one
    std::string request;  // the address as given, without its fragment
    std::string hostPort() const { return host + ':' + port; }
};

// The parts of a gemini:// address with a host and no user info; none for
// anything else (another scheme, spaces, control characters).
std::optional<GeminiAddress> parseGeminiUrl(const std::string& url);

// The host of a Gemini address, for messages: the address itself when it
// names none.
std::string geminiHost(const std::string& url);

// The address in the parser's normal form (scheme and host lowercased, an
// empty path made "/"), so that two spellings of one address compare equal;
// empty when it does not parse.
std::string normalGeminiUrl(const std::string& url);

// target (absolute or relative) resolved against base, in normal form;
// empty when no address results.
std::string resolveGeminiTarget(const std::string& base, const std::string& target);

}  // namespace quillmoss
