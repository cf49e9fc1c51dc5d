// Gemini pages: the answers of the Gemini client turned into the page state,
// the prompt line or a message.

#include "nav/gemini_page.h"

#include <curl/curl.h>

#include "app/fonts.h"
#include "app/message_row.h"
#include "app/prompt_line.h"
#include "app/shell.h"
#include "app/wait_cursor.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "net/failure_text.h"
#include "net/fetch.h"
#include "net/gemini.h"
#include "net/gemini_limits.h"

namespace quillmoss {

std::string geminiInputUrl;
KnownHost refusedCertificate;
std::string refusedCertificateUrl;

namespace {

// The window's transfer hook keeps it alive and answers Escape.
bool keepLoading() {
    return !transferHook || transferHook();
}

// Opens the prompt line for the server's question. Without a window (no
// fonts yet) there is no prompt line: the question is only said.
void askForInput(const GeminiResponse& response) {
    geminiInputUrl = response.url;
    if (!promptFont) {
        postMessage(geminiFailureMessage(response, response.url) + " (reload to answer)");
        return;
    }
    openPrompt("");
    promptLabel = response.meta.empty() ? "Input" : response.meta;
    promptSensitive = response.status == 11;
}

}  // namespace

std::string geminiQueryUrl(const std::string& url, const std::string& text) {
    // Everything but letters, digits and "-._~" is percent-encoded.
    std::string query = url.substr(0, url.find_first_of("?#")) + '?';
    if (char* escaped = curl_easy_escape(nullptr, text.data(), int(text.size()))) {
        query += escaped;
        curl_free(escaped);
    }
    return query;
}

bool loadGeminiPage(const std::string& url) {
    bool redirected = false;
    GeminiResponse response = fetchGeminiFollowing(
        url, keepLoading,
        [&redirected](const std::string& target) {
            redirected = true;
            postMessage("Redirected to " + target);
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
        refusedCertificateUrl = url;
    }
    if (response.failure == GeminiFailure::cancelled && quitRequested) {
        return false;
    }
    GeminiStatusKind kind = geminiStatusKind(response.status);
    if (response.failure == GeminiFailure::none && kind == GeminiStatusKind::input) {
        lastLoadFailure = FetchFailure::transfer;
        askForInput(response);
        return false;
    }
    if (response.failure != GeminiFailure::none || kind != GeminiStatusKind::success) {
        if (response.failure == GeminiFailure::none) {
            lastLoadFailure = FetchFailure::transfer;
        }
        postMessage(geminiFailureMessage(response, url));
        return false;
    }
    std::string mediaType = geminiMediaType(response.meta);
    if (!isKnownDocument(response.url, mediaType)) {
        lastLoadFailure = FetchFailure::notADocument;
        FetchResult refused;
        refused.contentType = mediaType;
        refused.failure = FetchFailure::notADocument;
        postMessage(fetchFailureMessage(refused));
        return false;
    }
    if (!response.knownHostsWriteFailure.empty()) {
        postMessage("Cannot write " + knownHostsPath() + " (" + response.knownHostsWriteFailure +
                    "): the certificate of " + response.certificate.hostPort + " is not stored");
    }
    pageState.clear();
    // Without a redirect the address keeps its fragment.
    pageState.url = redirected ? response.url : url;
    pageState.contentType = std::move(mediaType);
    pageState.body = std::move(response.body);
    return true;
}

void submitGeminiInput() {
    std::string url = geminiQueryUrl(geminiInputUrl, promptText);
    geminiInputUrl.clear();
    {
        WaitCursorScope wait;
        navigate(url);
    }
    titleChanged = true;
}

void trustRefusedCertificate() {
    if (refusedCertificateUrl.empty()) {
        postMessage("No changed certificate to trust");
        return;
    }
    StoreUpdate trusted = trustKnownHost(refusedCertificate);
    if (trusted.outcome == StoreUpdateOutcome::cannotRead) {
        postMessage(unreadableKnownHostsMessage(trusted.reason));
        return;
    }
    if (!trusted.ok()) {
        postMessage("Cannot write " + knownHostsPath() + " (" + trusted.reason + ")");
        return;
    }
    std::string url = std::move(refusedCertificateUrl);
    refusedCertificateUrl.clear();
    {
        WaitCursorScope wait;
        navigate(url);
    }
    titleChanged = true;
}

}  // namespace quillmoss
