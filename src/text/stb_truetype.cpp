// The one translation unit that holds the rasteriser's code.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
