// Puts the browser's process-wide state back between tests.

#include "support/fresh_state.h"

#include "app/fonts.h"
#include "app/message_row.h"
#include "app/settings.h"
#include "app/shell.h"
#include "doc/document_index.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "nav/gemini_page.h"
#include "nav/history.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "net/downloads.h"
#include "net/fetch.h"
#include "support/download_wait.h"

namespace quillmoss::test {

void resetState() {
    // Download threads read the settings; a test's downloads end before the
    // next test's values are put in place.
    waitForDownloads();
    downloadsStopping = false;
    resetShellState();
    settings = {};
    destroyFonts();

    docBounds = {};
    docUrl.clear();
    docTitle.clear();
    docText.clear();
    docLinks.clear();
    indexDocument();
    findStart = noMatch;
    findEnd = noMatch;
    findQuery.clear();
    pageState.clear();
    history = {};
    resetMessages();
    lastLoadFailure = FetchFailure::none;
    pendingQuestion = {};
    refusedCertificate = {};
    refusedCertificateUrl.clear();
    transferLimits = {};
    transferHook = nullptr;
}

}  // namespace quillmoss::test
