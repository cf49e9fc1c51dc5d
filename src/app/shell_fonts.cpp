#include "app/shell.h"

namespace quillmoss {

// Apart from the rest of the view state, so that code that only lays pages
// out (the layout-dump tool) does not bring in the font code and SDL with it.
std::vector<std::unique_ptr<FontAtlas>> fonts;
FontAtlas* pageFont = nullptr;
FontAtlas* promptFont = nullptr;
FontAtlas* statusFont = nullptr;

}  // namespace quillmoss
