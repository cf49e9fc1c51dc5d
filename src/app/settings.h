#pragma once

// The values of config.txt and how they are read.

#include <istream>
#include <optional>
#include <string>
#include <utility>

#include "doc/cell_limits.h"
#include "text/font_type.h"

namespace quillmoss {

struct SettingColor {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A TrueType font comes with its file or fontconfig pattern and pixel size.
struct FontSetting {
    FontType fontType = FontType::vga;
    std::string fontFile;
    int fontSize = 0;
};

// The values of config.txt; a value is present only when a valid line set it.
struct Settings {
    std::optional<std::pair<int, int>> window;
    std::optional<std::pair<int, int>> charSize;
    std::optional<int> fontscale;
    std::optional<double> scale;  // the screen's scale, instead of the desktop's word
    std::optional<SettingColor> bgcolor;
    std::optional<SettingColor> fgcolor;
    std::optional<SettingColor> linkbgcol;
    std::optional<SettingColor> linkbgsel;
    std::optional<SettingColor> findbgcol;
    std::optional<SettingColor> statusbgcol;
    std::optional<SettingColor> statusfgcol;
    std::optional<std::string> dldir;
    std::optional<FontSetting> font;
};

// Read once at start-up; download threads read dldir, so it never changes
// after that.
extern Settings settings;

// Where the settings are read from: ./config.txt when it exists, else
// $XDG_CONFIG_HOME/quillmoss/config.txt (~/.config/quillmoss/config.txt when
// that variable is unset or empty).
std::string settingsFilePath();

// Reads a settings file into `out`, one "key values..." line at a time. Lines
// that are blank or whose first word starts with '#' are skipped; one that
// names no key or carries invalid values is skipped with a line on standard
// error naming it; a later valid line for a key replaces an earlier one. False, with
// nothing changed, when the file cannot be opened, is not a regular file or
// is larger than 1 MiB (the last two say so on standard error).
bool readSettings(const std::string& path, Settings& out);
// The same over the lines of a stream; `name` names it in messages.
void readSettings(std::istream& in, Settings& out, const std::string& name = "the settings");

}  // namespace quillmoss
