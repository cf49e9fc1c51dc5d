// Reads config.txt into the settings.

#include "app/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <vector>

#include "base/local_file.h"
#include "text/font_face.h"

namespace quillmoss {

Settings settings;

namespace {

// A settings file is a few dozen short lines; anything much larger is not one.
constexpr std::size_t maxSettingsBytes = 1 << 20;

void readColor(std::istream& in, std::optional<SettingColor>& out) {
    SettingColor c;
    if (!(in >> c.r >> c.g >> c.b)) {
        return;
    }
    for (int v : {c.r, c.g, c.b}) {
        if (v < 0 || v > 255) {
            return;
        }
    }
    out = c;
}

void readPositivePair(std::istream& in, std::optional<std::pair<int, int>>& out,
                      int most = std::numeric_limits<int>::max()) {
    int a;
    int b;
    if (in >> a >> b && a > 0 && b > 0 && a <= most && b <= most) {
        out = {a, b};
    }
}

// "font ttf NAME SIZE": NAME is a font file ("path" or "path:index" of a
// collection) or, when no file has that name and it is no path, a fontconfig
// pattern of one or more words, looked up at start-up.
void readTrueTypeFont(std::istream& in, std::optional<FontSetting>& out) {
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.size() < 2) {
        return;
    }
    std::istringstream last(words.back());
    int size;
    if (!(last >> size) || !last.eof() || size <= 0 || size > maxCellSize) {
        return;
    }
    words.pop_back();
    std::string name = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
        name += ' ' + words[i];
    }
    if (existingFontFile(name) || name.find('/') == std::string::npos) {
        out = FontSetting{FontType::ttf, name, size};
    }
}

void readFont(std::istream& in, std::optional<FontSetting>& out) {
    std::string type;
    if (!(in >> type)) {
        return;
    }
    if (type == "cga") {
        out = FontSetting{FontType::cga, {}, 0};
    } else if (type == "vga") {
        out = FontSetting{FontType::vga, {}, 0};
    } else if (type == "ttf") {
        readTrueTypeFont(in, out);
    }
}

void readLine(const std::string& line, Settings& out) {
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) {
        return;
    }
    if (key == "window") {
        readPositivePair(in, out.window);
    } else if (key == "char") {
        readPositivePair(in, out.charSize, maxCellSize);
    } else if (key == "fontscale") {
        int factor;
        if (in >> factor && factor > 0) {
            out.fontscale = factor;
        }
    } else if (key == "bgcolor") {
        readColor(in, out.bgcolor);
    } else if (key == "fgcolor") {
        readColor(in, out.fgcolor);
    } else if (key == "linkbgcol") {
        readColor(in, out.linkbgcol);
    } else if (key == "linkbgsel") {
        readColor(in, out.linkbgsel);
    } else if (key == "findbgcol") {
        readColor(in, out.findbgcol);
    } else if (key == "statusbgcol") {
        readColor(in, out.statusbgcol);
    } else if (key == "statusfgcol") {
        readColor(in, out.statusfgcol);
    } else if (key == "dldir") {
        std::string dir;
        if (in >> dir) {
            out.dldir = dir;
        }
    } else if (key == "font") {
        readFont(in, out.font);
    }
}

}  // namespace

void readSettings(std::istream& in, Settings& out) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            readLine(line, out);
        }
    }
}

std::string settingsFilePath() {
    std::error_code error;
    if (std::filesystem::exists("config.txt", error)) {
        return "config.txt";
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') {
        return std::string(config) + "/quillmoss/config.txt";
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/quillmoss/config.txt";
}

bool readSettings(const std::string& path, Settings& out) {
    LocalFileError error;
    std::optional<std::string> bytes = readLocalFile(path, maxSettingsBytes, &error);
    if (!bytes) {
        // No file at all is the usual case and needs no word.
        if (error == LocalFileError::notRegular) {
            std::fprintf(stderr, "Ignoring settings file %s: not a regular file\n", path.c_str());
        } else if (error == LocalFileError::tooLarge) {
            std::fprintf(stderr, "Ignoring settings file %s: larger than 1 MiB\n", path.c_str());
        } else if (error == LocalFileError::unreadable) {
            std::fprintf(stderr, "Ignoring settings file %s: cannot be read\n", path.c_str());
        }
        return false;
    }
    std::istringstream in(std::move(*bytes));
    readSettings(in, out);
    return true;
}

}  // namespace quillmoss
