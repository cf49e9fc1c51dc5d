#pragma once

namespace quillmoss::test {

// Puts every process-wide value of the browser back to its initial state:
// the view state, the installed document, the page state, the history and
// the find match. Running downloads are waited for first; their count is
// kept by the threads themselves and never reset. Fonts are dropped; a test
// that gave them textures frees them with its renderer first (see
// OffscreenCanvas).
void resetState();

}  // namespace quillmoss::test
