// Tests of reading config.txt.

#include "app/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch_directory.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;

class ReadSettings : public testing::Test {
  protected:
    void SetUp() override {
        path_ = fs::temp_directory_path() / ("quillmoss-config-" + std::to_string(::getpid()));
    }
    void TearDown() override { fs::remove(path_); }

    Settings read(const std::string& contents) {
        std::ofstream(path_, std::ios::binary) << contents;
        Settings s;
        EXPECT_TRUE(readSettings(path_.string(), s));
        return s;
    }

    fs::path path_;
};

using Pair = std::pair<int, int>;

TEST_F(ReadSettings, SizesAndFactors) {
    struct {
        const char* line;
        std::optional<Pair> window;
    } cases[] = {
        {"window 1024 768", Pair{1024, 768}},     {"window 800", std::nullopt},
        {"window 0 600", std::nullopt},           {"window -5 600", std::nullopt},
        {"window 800 600 wide", Pair{800, 600}},  {"window 800 600\r", Pair{800, 600}},
        {"   window\t800 600", Pair{800, 600}},   {"Window 800 600", std::nullopt},
        {"window=800 600", std::nullopt},         {"window 800x600", std::nullopt},
        {"window 99999999999 600", std::nullopt}, {"# window 100 100", std::nullopt},
        {"   # window 100 100", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(std::string(c.line) + "\n").window, c.window) << c.line;
    }
    EXPECT_EQ(read("char 10 20\n").charSize, (Pair{10, 20}));
    EXPECT_EQ(read("char 0 20\n").charSize, std::nullopt);
    // A cell larger than any screen is a bad setting.
    EXPECT_EQ(read("char 4096 4096\n").charSize, (Pair{4096, 4096}));
    EXPECT_EQ(read("char 4097 20\n").charSize, std::nullopt);
    EXPECT_EQ(read("char 20 2147483647\n").charSize, std::nullopt);
    EXPECT_EQ(read("fontscale 2\n").fontscale, 2);
    EXPECT_EQ(read("fontscale 0\n").fontscale, std::nullopt);
    EXPECT_EQ(read("fontscale -2\n").fontscale, std::nullopt);
    EXPECT_EQ(read("fontscale x\n").fontscale, std::nullopt);
    const struct {
        const char* line;
        std::optional<double> scale;
    } scales[] = {
        {"scale 2", 2.0},  {"scale 1.5", 1.5}, {"scale 0.5", 0.5}, {"scale 8", 8.0},
        {"scale 9", {}},   {"scale 0", {}},    {"scale -1", {}},   {"scale x", {}},
        {"scale nan", {}}, {"scale inf", {}},  {"scale", {}},
    };
    for (const auto& c : scales) {
        EXPECT_EQ(read(std::string(c.line) + "\n").scale, c.scale) << c.line;
    }
}

TEST_F(ReadSettings, Colours) {
    auto rgb = [](const std::optional<SettingColor>& c) {
        return c ? std::optional(std::tuple(c->r, c->g, c->b)) : std::nullopt;
    };
    using Rgb = std::optional<std::tuple<int, int, int>>;
    EXPECT_EQ(rgb(read("bgcolor 255 255 255").bgcolor), (Rgb{{255, 255, 255}}));
    EXPECT_EQ(rgb(read("bgcolor 256 0 0").bgcolor), Rgb{});
    EXPECT_EQ(rgb(read("bgcolor -1 0 0").bgcolor), Rgb{});
    EXPECT_EQ(rgb(read("bgcolor 0 0").bgcolor), Rgb{});
    Settings all = read(
        "fgcolor 1 2 3\nlinkbgcol 4 5 6\nlinkbgsel 7 8 9\nfindbgcol 10 11 12\nstatusbgcol 13 14 "
        "15\nstatusfgcol 16 17 18\n");
    EXPECT_EQ(rgb(all.fgcolor), (Rgb{{1, 2, 3}}));
    EXPECT_EQ(rgb(all.linkbgcol), (Rgb{{4, 5, 6}}));
    EXPECT_EQ(rgb(all.linkbgsel), (Rgb{{7, 8, 9}}));
    EXPECT_EQ(rgb(all.findbgcol), (Rgb{{10, 11, 12}}));
    EXPECT_EQ(rgb(all.statusbgcol), (Rgb{{13, 14, 15}}));
    EXPECT_EQ(rgb(all.statusfgcol), (Rgb{{16, 17, 18}}));
    EXPECT_EQ(rgb(read("statusfgcol 0 0 256").statusfgcol), Rgb{});
}

TEST_F(ReadSettings, FontsAndDownloadDirectory) {
    auto type = [](const Settings& s) { return s.font ? int(s.font->fontType) : 0; };
    EXPECT_EQ(type(read("font cga")), 1);
    EXPECT_EQ(type(read("font vga")), 2);
    EXPECT_EQ(type(read("font ega")), 0);
    // A ttf line needs a path that exists and a positive size.
    std::string existing = path_.string();
    Settings ttf = read("font ttf " + existing + " 18\n");
    ASSERT_TRUE(ttf.font);
    EXPECT_EQ(ttf.font->fontType, FontType::ttf);
    EXPECT_EQ(ttf.font->fontFile, existing);
    EXPECT_EQ(ttf.font->fontSize, 18);
    EXPECT_EQ(type(read("font ttf /no/such/font.ttf 18")), 0);
    EXPECT_EQ(type(read("font ttf " + existing + " 0")), 0);
    EXPECT_EQ(type(read("font ttf " + existing + " 4096")), 3);
    EXPECT_EQ(type(read("font ttf " + existing + " 4097")), 0);
    EXPECT_EQ(type(read("font ttf " + existing + " 18\nfont vga\n")), 2);  // the later line wins
    // Words that name no file and no path are a fontconfig pattern; the last
    // word is the size.
    Settings named = read("font ttf DejaVu Sans Mono 16\n");
    ASSERT_TRUE(named.font);
    EXPECT_EQ(named.font->fontFile, "DejaVu Sans Mono");
    EXPECT_EQ(named.font->fontSize, 16);
    EXPECT_EQ(read("font ttf " + existing + ":1 12").font->fontFile, existing + ":1");
    EXPECT_EQ(type(read("font ttf DejaVu Sans Mono")), 0);
    EXPECT_EQ(type(read("font ttf 16")), 0);
    EXPECT_EQ(type(read("font ttf DejaVu 16px")), 0);
    EXPECT_EQ(read("dldir /tmp/my downloads\n").dldir, "/tmp/my");
    EXPECT_EQ(read("dldir\n").dldir, std::nullopt);
}

TEST_F(ReadSettings, BadLinesLeaveTheOthersAndCrLfReadsLikeLf) {
    testing::internal::CaptureStderr();
    Settings s = read(
        "window 800 600\r\n"
        "window 0 0\r\n"  // invalid: the earlier value stays
        "\r\n"
        "bogus 1 2 3\r\n"
        "bgcolor 1 2 3\r\n"
        "bgcolor 1 2\r\n"
        "fontscale 3");  // no final line end
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.window, (Pair{800, 600}));
    ASSERT_TRUE(s.bgcolor);
    EXPECT_EQ(s.bgcolor->b, 3);
    EXPECT_EQ(s.fontscale, 3);
    const std::string file = path_.string();
    EXPECT_EQ(err, "Ignoring line 2 of " + file + ": window 0 0\n" + "Ignoring line 4 of " + file +
                       ": bogus 1 2 3\n" + "Ignoring line 6 of " + file + ": bgcolor 1 2\n");
}

// A bad line is named on standard error, once; remarks and blank lines are
// no settings and say nothing, and a valid line says nothing either.
TEST(ReadSettingsStream, EachBadLineSaysSoOnStandardError) {
    const struct {
        std::string line;
        const char* says;  // the rest of the message after "Ignoring line 1 of s: "
    } cases[] = {
        {"window 1024 768", nullptr},
        {"window 800 600 wide", nullptr},
        {"font ttf DejaVu Sans Mono 16", nullptr},
        {"# window 100 100", nullptr},
        {"   #window", nullptr},
        {" \t\r", nullptr},
        {"", nullptr},
        {"window 800", "window 800"},
        {"Window 800 600", "Window 800 600"},
        {"window=800 600", "window=800 600"},
        {"fontscale 0", "fontscale 0"},
        {"bgcolor 256 0 0 \r", "bgcolor 256 0 0"},
        {"font ega", "font ega"},
        {"font", "font"},
        {"font ttf /no/such/font.ttf 18", "font ttf /no/such/font.ttf 18"},
        {"dldir", "dldir"},
        {"colour\x1b[31m 1 2 3", "colour?[31m 1 2 3"},
        {"bogus " + std::string(100, 'x'),
         "bogus xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.line + "\n");
        Settings s;
        testing::internal::CaptureStderr();
        readSettings(in, s, "s");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.says ? std::string("Ignoring line 1 of s: ") + c.says + "\n" : "")
            << c.line;
    }
}

TEST(ReadSettingsFile, MissingFileChangesNothing) {
    Settings s;
    s.fontscale = 4;
    EXPECT_FALSE(readSettings("/no/such/config.txt", s));
    EXPECT_EQ(s.fontscale, 4);
}

// A settings file that would block start-up or spin on endless bytes is
// ignored whole, and says so.
TEST(ReadSettingsFile, IgnoresFilesThatAreNotRegularOrOverAMebibyte) {
    test::ScratchDirectory dir;
    ASSERT_TRUE(dir.ok());
    std::string fifo = dir / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string random = dir / "random.txt";
    fs::create_symlink("/dev/urandom", random);
    std::string large = dir / "large.txt";
    std::string line = "window 800 600\n";
    {
        std::ofstream out(large, std::ios::binary);
        for (std::size_t n = 0; n <= (1u << 20) / line.size(); ++n) {
            out << line;
        }
    }
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {fifo, "not a regular file"},
        {random, "not a regular file"},
        {large, "larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Settings s;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(readSettings(c.path, s));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_FALSE(s.window);
    }
    // A mebibyte exactly is still read.
    fs::resize_file(large, 1u << 20);
    Settings s;
    EXPECT_TRUE(readSettings(large, s));
    EXPECT_EQ(s.window, (Pair{800, 600}));
}

// ./config.txt first, then the user's configuration folder.
TEST(SettingsFilePath, WorkingFolderFirstThenXdgThenHome) {
    test::ScratchDirectory dir;
    ASSERT_TRUE(dir.ok());
    fs::path before = fs::current_path();
    std::string oldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    fs::current_path(dir.path());
    ::setenv("HOME", "/home/me", 1);

    ::setenv("XDG_CONFIG_HOME", "/etc/xdg-me", 1);
    EXPECT_EQ(settingsFilePath(), "/etc/xdg-me/quillmoss/config.txt");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(settingsFilePath(), "/home/me/.config/quillmoss/config.txt");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settingsFilePath(), "/home/me/.config/quillmoss/config.txt");
    std::ofstream("config.txt") << "window 800 600\n";
    EXPECT_EQ(settingsFilePath(), "config.txt");

    fs::current_path(before);
    ::setenv("HOME", oldHome.c_str(), 1);
    if (oldXdg.empty()) {
        ::unsetenv("XDG_CONFIG_HOME");
    } else {
        ::setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    }
}

}  // namespace
}  // namespace quillmoss
