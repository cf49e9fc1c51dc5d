// Opening font files with FreeType.

#include "text/font_face.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "base/local_file.h"

namespace quillmoss {

namespace {

// One library for the whole process; it lives until the process ends.
FT_Library library() {
    static FT_Library instance = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            return FT_Library(nullptr);
        }
        return lib;
    }();
    return instance;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<FontLocation> existingFontFile(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (isRegularFile(name)) {
        return FontLocation{name, 0};
    }
    std::size_t colon = name.rfind(':');
    if (colon == std::string::npos || colon + 1 == name.size() || colon + 6 < name.size()) {
        return std::nullopt;
    }
    long index = 0;
    for (std::size_t i = colon + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return std::nullopt;
        }
        index = index * 10 + (name[i] - '0');
    }
    std::string path = name.substr(0, colon);
    if (!isRegularFile(path)) {
        return std::nullopt;
    }
    return FontLocation{path, index};
}

FontFace::~FontFace() {
    if (face) {
        FT_Done_Face(face);
    }
}

std::unique_ptr<FontFace> openFontFace(const FontLocation& location) {
    FT_Library lib = library();
    if (!lib || location.faceIndex < 0 || location.faceIndex > 0xFFFF) {
        return nullptr;
    }
    LocalFileError error;
    std::optional<std::string> bytes = readLocalFile(location.path, maxFontFileBytes, &error);
    if (!bytes) {
        if (error == LocalFileError::tooLarge) {
            std::fprintf(stderr, "Ignoring font %s: larger than 64 MiB\n", location.path.c_str());
        }
        return nullptr;
    }
    auto face = std::make_unique<FontFace>();
    face->path = location.path;
    face->data = std::move(*bytes);
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(face->data.data()),
                           FT_Long(face->data.size()), location.faceIndex, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    // Only outlines can be drawn at any size; a face of bitmap strikes only is refused.
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) {
        return nullptr;
    }
    return face;
}

int lineUnits(FT_Face face) {
    int units = int(face->height);
    if (units <= 0) {
        units = int(face->ascender) - int(face->descender);
    }
    return units > 0 ? units : int(face->units_per_EM);
}

void setLineHeight(FontFace& face, float pixelHeight) {
    float scale = pixelHeight / float(lineUnits(face.face));
    if (scale == face.scale) {
        return;
    }
    // The scale in 16.16 pixels-in-26.6 per font unit, exactly, not rounded
    // to a whole pixel per em as a character size would be.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_SCALES;
    request.width = request.height = std::lround(double(scale) * 65536.0 * 64.0);
    if (FT_Request_Size(face.face, &request) == 0) {
        face.scale = scale;
        face.lineHeight = pixelHeight;
    }
}

}  // namespace quillmoss
