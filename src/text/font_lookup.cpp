// Finding installed fonts with fontconfig.

#include "text/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace quillmoss {

struct FallbackFonts {
    FcFontSet* set = nullptr;
};

namespace {

const FcChar8* fcText(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

bool isGenericFamily(const FcChar8* family) {
    static constexpr std::array<const char*, 9> generic = {"monospace", "mono",      "sans-serif",
                                                           "sans",      "serif",     "cursive",
                                                           "fantasy",   "system-ui", "emoji"};
    for (const char* name : generic) {
        if (FcStrCmpIgnoreCase(family, fcText(name)) == 0) {
            return true;
        }
    }
    return false;
}

bool hasFamily(FcPattern* font, const FcChar8* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, family) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<FontLocation> locationOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontLocation{reinterpret_cast<const char*>(file), index};
}

// A name from the font file: only well-formed UTF-8 goes to fontconfig.
void addName(FcPattern* pattern, const char* object, const char* name) {
    int chars = 0;
    int width = 0;
    if (name && FcUtf8Len(fcText(name), int(std::strlen(name)), &chars, &width)) {
        FcPatternAddString(pattern, object, fcText(name));
    }
}

// fontconfig's configuration, loaded on first use and released when the
// process ends; null when it has none.
FcConfig* config() {
    static FcConfig* current = [] {
        if (!FcInit()) {
            return static_cast<FcConfig*>(nullptr);
        }
        std::atexit(FcFini);
        return FcConfigGetCurrent();
    }();
    return current;
}

}  // namespace

std::optional<FontLocation> findInstalledFont(const std::string& pattern) {
    FcConfig* fc = config();
    if (!fc) {
        return std::nullopt;
    }
    FcPattern* wanted = FcNameParse(fcText(pattern.c_str()));
    if (!wanted) {
        return std::nullopt;
    }
    FcChar8* family = nullptr;
    FcChar8* familyCopy = nullptr;
    if (FcPatternGetString(wanted, FC_FAMILY, 0, &family) == FcResultMatch) {
        familyCopy = FcStrCopy(family);
    }
    FcConfigSubstitute(fc, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fc, wanted, &result);
    std::optional<FontLocation> found;
    if (match && (!familyCopy || isGenericFamily(familyCopy) || hasFamily(match, familyCopy))) {
        found = locationOf(match);
    }
    if (match) {
        FcPatternDestroy(match);
    }
    if (familyCopy) {
        FcStrFree(familyCopy);
    }
    FcPatternDestroy(wanted);
    return found;
}

void FallbackFontsDeleter::operator()(FallbackFonts* fonts) const {
    if (fonts->set) {
        FcFontSetDestroy(fonts->set);
    }
    delete fonts;
}

FallbackList sortFallbackFonts(FT_Face face) {
    FcConfig* fc = config();
    if (!fc) {
        return nullptr;
    }
    FcPattern* pattern = FcPatternCreate();
    addName(pattern, FC_FAMILY, face->family_name);
    addName(pattern, FC_STYLE, face->style_name);
    FcConfigSubstitute(fc, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(fc, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set) {
        return nullptr;
    }
    FallbackList list(new FallbackFonts);
    list->set = set;
    return list;
}

int nextFallbackWith(const FallbackFonts& fonts, int start, std::uint32_t codePoint) {
    for (int i = start; i < fonts.set->nfont; ++i) {
        FcPattern* font = fonts.set->fonts[i];
        FcBool flag = FcFalse;
        if (FcPatternGetBool(font, FC_COLOR, 0, &flag) == FcResultMatch && flag) {
            continue;
        }
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &flag) == FcResultMatch && !flag) {
            continue;
        }
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
            FcCharSetHasChar(charset, codePoint)) {
            return i;
        }
    }
    return -1;
}

FontLocation fallbackLocation(const FallbackFonts& fonts, int position) {
    return locationOf(fonts.set->fonts[position]).value_or(FontLocation{});
}

std::vector<FontLocation> findUnifontFaces() {
    std::vector<FontLocation> found;
    FcConfig* fc = config();
    if (!fc) {
        return found;
    }
    for (const char* family : {"Unifont", "Unifont Upper"}) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, fcText(family));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_SCALABLE, nullptr);
        FcFontSet* set = FcFontList(fc, pattern, objects);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (!set) {
            continue;
        }
        std::optional<FontLocation> outline;
        std::optional<FontLocation> bitmap;
        for (int i = 0; i < set->nfont; ++i) {
            FcBool scalable = FcTrue;
            FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable);
            std::optional<FontLocation>& slot = scalable ? outline : bitmap;
            if (!slot) {
                slot = locationOf(set->fonts[i]);
            }
        }
        FcFontSetDestroy(set);
        if (std::optional<FontLocation> best = bitmap ? bitmap : outline) {
            found.push_back(*best);
        }
    }
    return found;
}

GlyphRendering renderingFor(const FontFace& face) {
    GlyphRendering rendering;
    FcConfig* fc = config();
    if (!fc) {
        return rendering;
    }
    FcPattern* pattern = FcPatternCreate();
    addName(pattern, FC_FAMILY, face.face->family_name);
    addName(pattern, FC_STYLE, face.face->style_name);
    // The file first: the configuration's rules for that font apply, not
    // those of another of its family.
    addName(pattern, FC_FILE, face.path.c_str());
    FcConfigSubstitute(fc, pattern, FcMatchPattern);
    int style = FC_HINT_SLIGHT;
    if (FcPatternGetInteger(pattern, FC_HINT_STYLE, 0, &style) != FcResultMatch) {
        FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_SLIGHT);
    }
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fc, pattern, &result);
    FcPattern* settings = match ? match : pattern;
    FcBool flag = FcTrue;
    if (FcPatternGetBool(settings, FC_HINTING, 0, &flag) == FcResultMatch) {
        rendering.hinting = flag != FcFalse;
    }
    if (FcPatternGetBool(settings, FC_ANTIALIAS, 0, &flag) == FcResultMatch) {
        rendering.antialias = flag != FcFalse;
    }
    if (FcPatternGetBool(settings, FC_AUTOHINT, 0, &flag) == FcResultMatch) {
        rendering.autohint = flag != FcFalse;
    }
    if (FcPatternGetInteger(settings, FC_HINT_STYLE, 0, &style) == FcResultMatch) {
        rendering.hintStyle = style <= FC_HINT_NONE     ? HintStyle::none
                              : style == FC_HINT_SLIGHT ? HintStyle::slight
                              : style == FC_HINT_MEDIUM ? HintStyle::medium
                                                        : HintStyle::full;
    }
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return rendering;
}

}  // namespace quillmoss
