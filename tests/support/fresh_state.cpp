#include "support/fresh_state.h"

#include "app/settings.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "nav/history.h"
#include "nav/page_state.h"
#include "support/download_wait.h"

namespace quillmoss::test {

void resetState() {
    // Download threads read the settings; a test's downloads end before the
    // next test's values are put in place.
    waitForDownloads();
    mainWindow = nullptr;
    renderer = nullptr;
    waitCursor = nullptr;
    handCursor = nullptr;
    windowWidth = 640;
    windowHeight = 480;
    viewportWidth = 0;
    viewportHeight = 0;
    layoutWidth = 0;
    layoutHeight = 0;
    maxColumns = 80;
    cellWidth = 8;
    cellHeight = 8;
    scrollX = 0;
    scrollY = 0;
    needsLayout = false;
    needsRedraw = true;
    titleChanged = false;
    glyphCheckPending = false;
    quitRequested = false;
    promptActive = false;
    promptDirty = false;
    fullscreen = false;
    focusedLink = -1;
    promptText.clear();
    programPath.clear();
    settings = {};
    bgColor = {0, 0, 0, 255};
    fgColor = {255, 255, 255, 255};
    linkBgColor = {0, 0, 255, 255};
    linkBgSelColor = {255, 0, 0, 255};
    findBgColor = {128, 128, 0, 255};
    statusBgColor = {0, 0, 0, 255};
    fonts.clear();
    pageFont = promptFont = statusFont = nullptr;

    docBounds = {};
    docUrl.clear();
    docTitle.clear();
    docText.clear();
    docLinks.clear();
    findStart = noMatch;
    findEnd = noMatch;
    findQuery.clear();
    pageState.clear();
    history = {};
}

}  // namespace quillmoss::test
