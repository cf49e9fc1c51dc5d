#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace quillmoss {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, AtMostOneStartAndTheTwoOptions) {
    const struct {
        std::vector<const char*> arguments;
        Action action;
        std::string start;
    } cases[] = {
        {{"browser"}, Action::run, ""},
        {{"browser", "http://h/"}, Action::run, "http://h/"},
        {{"browser", "notes.md"}, Action::run, "notes.md"},
        {{"browser", "-"}, Action::run, "-"},
        {{"browser", "./-odd.txt"}, Action::run, "./-odd.txt"},
        {{"browser", ""}, Action::run, ""},
        {{"browser", "--help"}, Action::help, ""},
        {{"browser", "-h"}, Action::help, ""},
        {{"browser", "--version"}, Action::version, ""},
        {{"browser", "--verbose"}, Action::wrongUse, ""},
        {{"browser", "-x"}, Action::wrongUse, ""},
        {{"browser", "a.txt", "b.txt"}, Action::wrongUse, ""},
        {{"browser", "--help", "x"}, Action::wrongUse, ""},
    };
    for (const auto& c : cases) {
        CommandLine line = parseCommandLine(int(c.arguments.size()), c.arguments.data());
        std::string shown = c.arguments.size() > 1 ? c.arguments[1] : "(none)";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.start, c.start) << shown;
    }
}

TEST(CommandLine, HelpNamesTheSchemesAndTheSettingsFiles) {
    std::string help = usageText("quillmoss");
    EXPECT_EQ(help.rfind("usage: quillmoss [ADDRESS | FILE]\n", 0), 0u);
    EXPECT_NE(help.find("(http, https, gopher, gophers, gemini)"), std::string::npos);
    EXPECT_NE(help.find("./config.txt"), std::string::npos);
    EXPECT_NE(help.find("$XDG_CONFIG_HOME/quillmoss/config.txt"), std::string::npos);
}

TEST(CommandLine, OwnPathIsTheRunningProgramWhateverArgvZeroSays) {
    std::string path = ownProgramPath("browser");
    EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

}  // namespace
}  // namespace quillmoss
