// Every Gemini failure in the words of the browser's status line, its
// download reasons and cli, side by side.

#include "net/gemini_failure_text.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/failure_text.h"
#include "net/gemini_url.h"

namespace quillmoss {

namespace {

// The words of one failure, or of one kind of answer that is no page. In
// the patterns, {url} is the address asked for, {host} and {hostport} those
// of the address asked last (a redirect's target), {meta} the answer's meta,
// {status} its status and meta ("51 Not found"), {reason} the detail alone, {question} ": " and the
// meta when there is one, {detail} " (" and the TLS library's or resolver's
// reason ")" when there is one, {knownhosts} the known hosts file, and
// {urllimit}, {headerlimit} and {bodylimit} the limits of a request, grouped
// by thousands in the browser's words (1,024) and not in cli's (1024). A
// null status line is said as a page fetch's failure of the same kind is
// (fetchFailureMessage), so that both protocols read alike.
struct FailureWords {
    const char* statusLine;      // the browser's message row
    const char* downloadReason;  // "Download failed: NAME (REASON)"
    const char* cliLine;         // after "cli: "
};

struct RequestFailureWords {
    GeminiFailure failure;
    FailureWords words;
};

// Why a request got no answer. Cancelling and the redirect failures belong to
// callers that cancel or follow redirects, which cli does not: its words for
// them are those of any other failed transfer.
constexpr RequestFailureWords requestFailures[] = {
    {GeminiFailure::badUrl,
     {"Not a valid address: {url}", "not a valid address", "not a valid address: {url}"}},
    {GeminiFailure::urlTooLong,
     {"Address longer than {urllimit} bytes", "address too long",
      "address longer than {urllimit} bytes: {url}"}},
    {GeminiFailure::lookupFailed, {nullptr, "no such host", "no such host {host}"}},
    {GeminiFailure::connectFailed, {nullptr, "cannot connect", "cannot connect to {hostport}"}},
    {GeminiFailure::timedOut, {nullptr, "timed out", "timed out: {host}"}},
    {GeminiFailure::cancelled, {nullptr, "cancelled", "transfer failed: {hostport}{detail}"}},
    {GeminiFailure::tlsFailed,
     {"Secure connection failed: {host}{detail}", "secure connection failed",
      "secure connection failed: {hostport}{detail}"}},
    {GeminiFailure::certificateExpired,
     {"Certificate expired: {host}", "certificate expired", "certificate expired: {hostport}"}},
    {GeminiFailure::certificateNotYetValid,
     {"Certificate not yet valid: {host}", "certificate not yet valid",
      "certificate not yet valid: {hostport}"}},
    {GeminiFailure::knownHostsUnreadable,
     {"Cannot read known hosts ({reason}): certificates cannot be checked",
      "cannot read known hosts: {reason}",
      "cannot read known hosts ({reason}): certificates cannot be checked"}},
    // cli has no prompt to accept the new key, so it says how to.
    {GeminiFailure::certificateChanged,
     {"Certificate changed for {host}: :trust to accept it", "certificate changed",
      "certificate changed for {hostport} (remove its line from {knownhosts} to trust the new "
      "one)"}},
    {GeminiFailure::badHeader,
     {"Not a Gemini answer: {host}", "not a Gemini answer", "not a Gemini answer from {hostport}"}},
    {GeminiFailure::headerTooLong,
     {"Answer header too long: {host}", "not a Gemini answer",
      "answer header longer than {headerlimit} bytes from {hostport}"}},
    {GeminiFailure::bodyTooLarge,
     {nullptr, "too large", "body larger than {bodylimit} bytes from {hostport}"}},
    {GeminiFailure::redirectNotGemini,
     {"Redirect to another scheme: {meta}", "redirected", "transfer failed: {hostport}{detail}"}},
    {GeminiFailure::redirectLoop,
     {"Redirect loop: {url}", "redirected", "transfer failed: {hostport}{detail}"}},
    {GeminiFailure::tooManyRedirects,
     {"Too many redirects: {url}", "redirected", "transfer failed: {hostport}{detail}"}},
};

struct AnswerWords {
    GeminiStatusKind kind;
    FailureWords words;
};

// What an answer that is no page said; every other kind (4x, 5x, 6x but the
// client certificates) is its status and meta.
constexpr AnswerWords answers[] = {
    {GeminiStatusKind::input,
     {"Input requested: {status}", "input requested",
      "input requested{question} (give the answer as the query of the address)"}},
    {GeminiStatusKind::redirect,
     {"Redirected to {meta}", "redirected to {meta}", "redirected to {meta}"}},
    {GeminiStatusKind::clientCertificate,
     {"Client certificates are not supported: {url}", "client certificates are not supported",
      "client certificates are not supported"}},
};

constexpr FailureWords otherAnswer = {"{status}", "{status}", "{status}"};

// The words for response; null for a 2x answer.
const FailureWords* wordsFor(const GeminiResponse& response) {
    if (response.failure != GeminiFailure::none) {
        for (const RequestFailureWords& row : requestFailures) {
            if (row.failure == response.failure) {
                return &row.words;
            }
        }
    }
    GeminiStatusKind kind = geminiStatusKind(response.status);
    if (kind == GeminiStatusKind::success) {
        return nullptr;
    }
    for (const AnswerWords& row : answers) {
        if (row.kind == kind) {
            return &row.words;
        }
    }
    return &otherAnswer;
}

enum class Voice { browser, cli };

// pattern with its placeholders filled in for response to a request for url.
std::string fillIn(std::string_view pattern, const GeminiResponse& response, const std::string& url,
                   Voice voice) {
    const std::string& asked = response.url.empty() ? url : response.url;
    auto number = [voice](std::uint64_t n) {
        return voice == Voice::browser ? groupedNumber(n) : std::to_string(n);
    };
    auto value = [&](std::string_view name) -> std::string {
        if (name == "url") {
            return url;
        }
        if (name == "host") {
            return geminiHost(asked);
        }
        if (name == "hostport") {
            std::optional<GeminiAddress> address = parseGeminiUrl(asked);
            return address ? address->hostPort() : asked;
        }
        if (name == "meta") {
            return response.meta;
        }
        if (name == "status") {
            return geminiStatusAndMeta(response);
        }
        if (name == "question") {
            return response.meta.empty() ? "" : ": " + response.meta;
        }
        if (name == "detail") {
            return parenthesizedDetail(response);
        }
        if (name == "reason") {
            return response.detail;
        }
        if (name == "knownhosts") {
            return knownHostsPath();
        }
        if (name == "urllimit") {
            return number(maxGeminiUrlBytes);
        }
        if (name == "headerlimit") {
            return number(maxGeminiHeaderBytes);
        }
        return number(GeminiLimits{}.maxBodyBytes);  // bodylimit
    };
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        std::size_t open = pattern.find('{', i);
        out += pattern.substr(i, open - i);
        if (open == std::string_view::npos) {
            break;
        }
        std::size_t close = pattern.find('}', open);
        out += value(pattern.substr(open + 1, close - open - 1));
        i = close + 1;
    }
    return out;
}

}  // namespace

std::string geminiFailureMessage(const GeminiResponse& response, const std::string& url) {
    const FailureWords* words = wordsFor(response);
    if (!words) {
        return {};
    }
    if (!words->statusLine) {
        FetchResult failed;
        failed.failure = fetchFailureOf(response.failure);
        failed.host = geminiHost(response.url.empty() ? url : response.url);
        return fetchFailureMessage(failed);
    }
    return fillIn(words->statusLine, response, url, Voice::browser);
}

std::string geminiFailureReason(const GeminiResponse& response) {
    const FailureWords* words = wordsFor(response);
    return words ? fillIn(words->downloadReason, response, response.url, Voice::browser) : "";
}

std::string geminiFailureLine(const GeminiResponse& response, const std::string& url) {
    const FailureWords* words = wordsFor(response);
    return words ? fillIn(words->cliLine, response, url, Voice::cli) : "";
}

std::string unreadableKnownHostsMessage(const std::string& reason) {
    GeminiResponse unreadable;
    unreadable.failure = GeminiFailure::knownHostsUnreadable;
    unreadable.detail = reason;
    return geminiFailureMessage(unreadable, {});
}

}  // namespace quillmoss
