#include "nav/page_state.h"

namespace quillmoss {

PageState pageState;

void PageState::clear() {
    url.clear();
    contentType.clear();
    body.clear();
}

}  // namespace quillmoss
