#include <set>

#include "net/gemini.h"
#include "net/gemini_url.h"

namespace quillmoss {

GeminiResponse fetchGeminiFollowing(const std::string& url, const KeepGoing& keepGoing,
                                    const GeminiRedirectSeen& redirectSeen,
                                    const GeminiLimits& limits) {
    std::set<std::string> asked = {normalGeminiUrl(url)};
    GeminiResponse response = fetchGemini(url, keepGoing, limits);
    for (int redirects = 0;; ++redirects) {
        if (response.failure != GeminiFailure::none ||
            geminiStatusKind(response.status) != GeminiStatusKind::redirect) {
            return response;
        }
        std::string target = resolveGeminiTarget(response.url, response.meta);
        if (!parseGeminiUrl(target)) {
            response.failure = GeminiFailure::redirectNotGemini;
            return response;
        }
        if (!asked.insert(target).second) {
            response.failure = GeminiFailure::redirectLoop;
            return response;
        }
        if (redirects == maxGeminiRedirects) {
            response.failure = GeminiFailure::tooManyRedirects;
            return response;
        }
        if (redirectSeen) {
            redirectSeen(target);
        }
        response = fetchGemini(target, keepGoing, limits);
    }
}

}  // namespace quillmoss
