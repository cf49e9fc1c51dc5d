// Gemini pages: the answers of the Gemini client turned into the page state,
// a question for the window or a message.

#include "nav/gemini_page.h"

#include <curl/curl.h>

#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "nav/view_requests.h"
#include "net/failure_text.h"
#include "net/fetch.h"
#include "net/gemini.h"
#include "net/gemini_failure_text.h"
#include "net/gemini_limits.h"

namespace quillmoss {

GeminiQuestion pendingQuestion;
KnownHost refusedCertificate;
std::string refusedCertificateUrl;

namespace {

// The window's transfer hook keeps it alive and answers Escape.
bool keepLoading() {
    return !transferHook || transferHook();
}

bool ask(const GeminiQuestion& question) {
    return navigationHooks.askForInput &&
           navigationHooks.askForInput(question.url, question.text, question.sensitive);
}

// Asks the window for the server's question, or says it and keeps it for a
// reload when the window does not ask.
void askForInput(const GeminiResponse& response, bool sensitiveQuery) {
    // A question that follows a sensitive answer goes to the same address;
    // the answer given is of no use to the next one.
    GeminiQuestion question{sensitiveQuery ? withoutQuery(response.url) : response.url,
                            response.meta, response.status == 11};
    if (!ask(question)) {
        pendingQuestion = std::move(question);
        postLoadMessage(geminiFailureMessage(response, pendingQuestion.url) +
                        " (reload to answer)");
    }
}

}  // namespace

bool askPendingQuestion() {
    if (pendingQuestion.url.empty()) {
        return false;
    }
    GeminiQuestion question = std::move(pendingQuestion);
    pendingQuestion = {};
    if (!ask(question)) {
        pendingQuestion = std::move(question);
    }
    return true;
}

std::string geminiQueryUrl(const std::string& url, const std::string& text) {
    // Everything but letters, digits and "-._~" is percent-encoded.
    std::string query = url.substr(0, url.find_first_of("?#")) + '?';
    if (char* escaped = curl_easy_escape(nullptr, text.data(), int(text.size()))) {
        query += escaped;
        curl_free(escaped);
    }
    return query;
}

bool loadGeminiPage(const std::string& url, bool sensitiveQuery) {
    // What a message or ":trust" may hold of the address asked for.
    std::string said = sensitiveQuery ? withoutQuery(url) : url;
    bool redirected = false;
    GeminiResponse response = fetchGeminiFollowing(
        url, keepLoading,
        [&redirected, sensitiveQuery](const std::string& target) {
            redirected = true;
            // A server may carry the answer along to where it redirects.
            postLoadMessage("Redirected to " + (sensitiveQuery ? withoutQuery(target) : target));
        },
        geminiTransferLimits(maxPageBytes));
    // What arrived for the hook since its last call belongs to the wait too.
    if (transferHook) {
        transferHook();
    }
    refusedCertificateUrl.clear();
    lastLoadFailure = fetchFailureOf(response.failure);
    if (response.failure == GeminiFailure::certificateChanged) {
        refusedCertificate = response.certificate;
        // Trusting the new certificate asks a sensitive question anew.
        refusedCertificateUrl = said;
    }
    if (response.failure == GeminiFailure::cancelled && quitRequested) {
        return false;
    }
    GeminiStatusKind kind = geminiStatusKind(response.status);
    if (response.failure == GeminiFailure::none && kind == GeminiStatusKind::input) {
        lastLoadFailure = FetchFailure::transfer;
        askForInput(response, sensitiveQuery);
        return false;
    }
    if (response.failure != GeminiFailure::none || kind != GeminiStatusKind::success) {
        if (response.failure == GeminiFailure::none) {
            lastLoadFailure = FetchFailure::transfer;
        }
        postLoadMessage(geminiFailureMessage(response, said));
        return false;
    }
    std::string mediaType = geminiMediaType(response.meta);
    if (!isKnownDocument(response.url, mediaType)) {
        lastLoadFailure = FetchFailure::notADocument;
        FetchResult refused;
        refused.contentType = mediaType;
        refused.failure = FetchFailure::notADocument;
        postLoadMessage(fetchFailureMessage(refused));
        return false;
    }
    if (!response.knownHostsWriteFailure.empty()) {
        postLoadMessage("Cannot write " + knownHostsPath() + " (" +
                        response.knownHostsWriteFailure + "): the certificate of " +
                        response.certificate.hostPort + " is not stored");
    }
    pageState.clear();
    // Without a redirect the address keeps its fragment.
    pageState.url = redirected ? response.url : url;
    pageState.contentType = std::move(mediaType);
    pageState.body = std::move(response.body);
    pageState.sensitiveQuery = sensitiveQuery;
    return true;
}

}  // namespace quillmoss
