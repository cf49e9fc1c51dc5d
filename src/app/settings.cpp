// Reads config.txt into the settings.

#include "app/settings.h"

#include <cmath>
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

// Each reader sets its value and returns true for a valid line, and leaves
// the value as it was and returns false for a bad one.

bool readColor(std::istream& in, std::optional<SettingColor>& out) {
    SettingColor c;
    if (!(in >> c.r >> c.g >> c.b)) {
        return false;
    }
    for (int v : {c.r, c.g, c.b}) {
        if (v < 0 || v > 255) {
            return false;
        }
    }
    out = c;
    return true;
}

bool readPositivePair(std::istream& in, std::optional<std::pair<int, int>>& out,
                      int most = std::numeric_limits<int>::max()) {
    int a;
    int b;
    if (in >> a >> b && a > 0 && b > 0 && a <= most && b <= most) {
        out = {a, b};
        return true;
    }
    return false;
}

// "font ttf NAME SIZE": NAME is a font file ("path" or "path:index" of a
// collection) or, when no file has that name and it is no path, a fontconfig
// pattern of one or more words, looked up at start-up.
bool readTrueTypeFont(std::istream& in, std::optional<FontSetting>& out) {
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.size() < 2) {
        return false;
    }
    std::istringstream last(words.back());
    int size;
    if (!(last >> size) || !last.eof() || size <= 0 || size > maxCellSize) {
        return false;
    }
    words.pop_back();
    std::string name = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
        name += ' ' + words[i];
    }
    if (!existingFontFile(name) && name.find('/') != std::string::npos) {
        return false;  // a path to no file
    }
    out = FontSetting{FontType::ttf, name, size};
    return true;
}

bool readFont(std::istream& in, std::optional<FontSetting>& out) {
    std::string type;
    if (!(in >> type)) {
        return false;
    }
    if (type == "cga") {
        out = FontSetting{FontType::cga, {}, 0};
    } else if (type == "vga") {
        out = FontSetting{FontType::vga, {}, 0};
    } else if (type == "ttf") {
        return readTrueTypeFont(in, out);
    } else {
        return false;
    }
    return true;
}

// False for a line that names no key or carries bad values.
bool readLine(std::istream& in, const std::string& key, Settings& out) {
    if (key == "window") {
        return readPositivePair(in, out.window);
    }
    if (key == "char") {
        return readPositivePair(in, out.charSize, maxCellSize);
    }
    if (key == "fontscale") {
        int factor;
        if (!(in >> factor && factor > 0)) {
            return false;
        }
        out.fontscale = factor;
        return true;
    }
    if (key == "scale") {
        // A number such as 2 or 1.5; a screen is never more than 8 times
        // as dense as a usual one.
        double factor;
        if (!(in >> factor) || !std::isfinite(factor) || factor <= 0 || factor > 8) {
            return false;
        }
        out.scale = factor;
        return true;
    }
    if (key == "bgcolor") {
        return readColor(in, out.bgcolor);
    }
    if (key == "fgcolor") {
        return readColor(in, out.fgcolor);
    }
    if (key == "linkbgcol") {
        return readColor(in, out.linkbgcol);
    }
    if (key == "linkbgsel") {
        return readColor(in, out.linkbgsel);
    }
    if (key == "findbgcol") {
        return readColor(in, out.findbgcol);
    }
    if (key == "statusbgcol") {
        return readColor(in, out.statusbgcol);
    }
    if (key == "statusfgcol") {
        return readColor(in, out.statusfgcol);
    }
    if (key == "dldir") {
        std::string dir;
        if (!(in >> dir)) {
            return false;
        }
        out.dldir = dir;
        return true;
    }
    if (key == "font") {
        return readFont(in, out.font);
    }
    return false;
}

// A line shown in a message: its bytes without the line end, control bytes
// as '?', and no longer than a line of a terminal.
std::string shownLine(const std::string& line) {
    std::string shown = line.substr(0, line.find_last_not_of(" \t\r") + 1);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    constexpr std::size_t most = 60;
    return shown.size() > most ? shown.substr(0, most) + "..." : shown;
}

}  // namespace

void readSettings(std::istream& in, Settings& out, const std::string& name) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string key;
        // Blank lines and remarks, '#' first, are no settings.
        if (!(words >> key) || key[0] == '#') {
            continue;
        }
        if (!readLine(words, key, out)) {
            std::fprintf(stderr, "Ignoring line %d of %s: %s\n", number, name.c_str(),
                         shownLine(line).c_str());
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
    readSettings(in, out, path);
    return true;
}

}  // namespace quillmoss
