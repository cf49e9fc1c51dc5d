#include "net/external_open.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/fake_programs.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;
using test::FakePrograms;
using test::ProgramRun;
using testing::ElementsAre;

class ExternalOpen : public testing::Test {
  protected:
    std::string file(const std::string& name) {
        fs::path path = fakes.directory() / name;
        std::ofstream(path) << "content";
        return path.string();
    }

    FakePrograms fakes;
};

TEST_F(ExternalOpen, OpenerGetsThePathAsOneArgumentAndRunsOnItsOwn) {
    std::string path = file("a b;$(touch pwned)'.txt");
    ASSERT_TRUE(openWithShell(path));
    // Returned while the opener still runs: it ends only once released.
    EXPECT_FALSE(fs::exists(fakes.directory() / "xdg-open.end"));
    std::optional<ProgramRun> run = fakes.waitForStart("xdg-open");
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre(path));
    EXPECT_FALSE(fs::exists(fakes.directory() / "pwned"));  // no shell read the name
    fakes.release();
    EXPECT_EQ(fakes.waitForEnd("xdg-open"), "released");
    EXPECT_TRUE(test::waitUntilReaped(run->pid)) << "left a zombie";
}

TEST_F(ExternalOpen, NameThatLooksLikeAnOptionStaysAPath) {
    fs::path saved = fs::current_path();
    fs::current_path(fakes.directory());
    file("--help");
    bool opened = openWithShell("--help");
    fs::current_path(saved);
    ASSERT_TRUE(opened);
    std::optional<ProgramRun> run = fakes.waitForStart("xdg-open");
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre("./--help"));
}

TEST_F(ExternalOpen, MissingPathOpensNothing) {
    EXPECT_FALSE(openWithShell((fakes.directory() / "missing.txt").string()));
    EXPECT_FALSE(openWithShell(""));
    EXPECT_FALSE(fakes.started("xdg-open"));
}

TEST_F(ExternalOpen, ProgramGetsTheParametersSplitAtBlanks) {
    std::string program = fakes.addProgram("browser");
    ASSERT_TRUE(startProgram(program, " http://h/a b\t\tc  'd e' $HOME "));
    std::optional<ProgramRun> run = fakes.waitForStart("browser");
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre("http://h/a", "b", "c", "'d", "e'", "$HOME"));
    fakes.release();
    EXPECT_EQ(fakes.waitForEnd("browser"), "released");
    EXPECT_TRUE(test::waitUntilReaped(run->pid)) << "left a zombie";
}

TEST_F(ExternalOpen, ProgramWithoutParametersGetsNoArguments) {
    std::string program = fakes.addProgram("browser");
    ASSERT_TRUE(startProgram(program, ""));
    std::optional<ProgramRun> run = fakes.waitForStart("browser");
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->arguments.empty());
}

TEST_F(ExternalOpen, ProgramIsNotLookedUpOnPath) {
    fakes.addProgram("other-browser");  // on PATH, not in the working directory
    EXPECT_FALSE(startProgram("other-browser", "http://h/"));
    EXPECT_FALSE(startProgram((fakes.directory() / "missing").string(), ""));
    EXPECT_FALSE(fakes.started("other-browser"));
}

}  // namespace
}  // namespace quillmoss
