// Opening font files with FreeType.

#include "text/font_face.h"

#include FT_GZIP_H
#include FT_SYSTEM_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

namespace {

// FreeType's gzip reader takes its memory from the caller.
void* allocate(FT_Memory, long size) {
    return std::malloc(std::size_t(size));
}
void release(FT_Memory, void* block) {
    std::free(block);
}
void* reallocate(FT_Memory, long, long size, void* block) {
    return std::realloc(block, std::size_t(size));
}

// The bytes of a gzip file unpacked, their size taken from its trailer;
// nothing when they are more than maxFontFileBytes or do not unpack to that.
std::optional<std::string> gunzip(const std::string& packed) {
    if (packed.size() < 18) {
        return std::nullopt;
    }
    const auto* end = reinterpret_cast<const unsigned char*>(packed.data() + packed.size());
    const std::uint64_t size = std::uint64_t(end[-4]) | std::uint64_t(end[-3]) << 8 |
                               std::uint64_t(end[-2]) << 16 | std::uint64_t(end[-1]) << 24;
    if (size == 0 || size > maxFontFileBytes) {
        return std::nullopt;
    }
    std::string bytes(std::size_t(size), '\0');
    FT_MemoryRec_ memory{nullptr, allocate, release, reallocate};
    FT_ULong length = FT_ULong(size);
    if (FT_Gzip_Uncompress(&memory, reinterpret_cast<FT_Byte*>(bytes.data()), &length,
                           reinterpret_cast<const FT_Byte*>(packed.data()),
                           FT_ULong(packed.size())) != 0 ||
        length != size) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::unique_ptr<FontFace> openPixelFace(const FontLocation& location, int pixelHeight) {
    FT_Library lib = library();
    std::optional<std::string> bytes = readLocalFile(location.path, maxFontFileBytes);
    if (!lib || !bytes) {
        return nullptr;
    }
    if (bytes->size() > 2 && (*bytes)[0] == '\x1F' && (*bytes)[1] == '\x8B') {
        bytes = gunzip(*bytes);
        if (!bytes) {
            return nullptr;
        }
    }
    auto face = std::make_unique<FontFace>();
    face->path = location.path;
    face->data = std::move(*bytes);
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(face->data.data()),
                           FT_Long(face->data.size()), location.faceIndex, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    for (int i = 0; i < face->face->num_fixed_sizes; ++i) {
        if (face->face->available_sizes[i].height == pixelHeight) {
            return FT_Select_Size(face->face, i) == 0 ? std::move(face) : nullptr;
        }
    }
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0 ||
        FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixelHeight)) != 0) {
        return nullptr;
    }
    face->emSize = float(pixelHeight);
    return face;
}

int lineUnits(FT_Face face) {
    int units = int(face->height);
    if (units <= 0) {
        units = int(face->ascender) - int(face->descender);
    }
    return units > 0 ? units : int(face->units_per_EM);
}

void setEmSize(FontFace& face, float pixels) {
    if (pixels == face.emSize) {
        return;
    }
    // A nominal size in 26.6 pixels: what the font's hinting is made for.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = std::lround(double(pixels) * 64.0);
    if (FT_Request_Size(face.face, &request) == 0) {
        face.emSize = pixels;
        face.lineHeight = pixels * float(lineUnits(face.face)) / float(face.face->units_per_EM);
    }
}

void setRendering(FontFace& face, const GlyphRendering& rendering) {
    FT_Int32 flags = FT_LOAD_NO_BITMAP;  // outlines only: any size, one look
    if (!rendering.hinting || rendering.hintStyle == HintStyle::none) {
        flags |= FT_LOAD_NO_HINTING;
    } else {
        if (!rendering.antialias) {
            flags |= FT_LOAD_TARGET_MONO;
        } else if (rendering.hintStyle == HintStyle::slight) {
            flags |= FT_LOAD_TARGET_LIGHT;
        } else {
            flags |= FT_LOAD_TARGET_NORMAL;
        }
        if (rendering.autohint) {
            flags |= FT_LOAD_FORCE_AUTOHINT;
        }
    }
    face.loadFlags = flags;
    face.monochrome = !rendering.antialias;
}

}  // namespace quillmoss
