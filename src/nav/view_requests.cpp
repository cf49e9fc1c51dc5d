#include "nav/view_requests.h"

namespace quillmoss {

int scrollX;
int scrollY;
bool needsLayout;
bool titleChanged;
bool newPageStored;
bool quitRequested;
NavigationHooks navigationHooks;

void postLoadMessage(const std::string& text) {
    if (navigationHooks.postMessage) {
        navigationHooks.postMessage(text);
    }
}

}  // namespace quillmoss
