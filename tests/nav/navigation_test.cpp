#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/link_focus.h"
#include "app/main_loop.h"
#include "app/page_view.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "nav/history.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "support/fake_programs.h"
#include "support/offscreen_canvas.h"
#include "support/test_site.h"

namespace quillmoss {
namespace {

using testing::ElementsAre;

class Navigation : public testing::Test {
  protected:
    void visit(const std::string& url) {
        ASSERT_TRUE(navigate(url)) << url;
        installDocument();
    }
    // Focuses a link with this target on the installed page.
    void focusLinkTo(const std::string& target) {
        docLinks = {{0, 1, target, ""}};
        focusedLink = 0;
    }

    test::TestSite site;
};

TEST_F(Navigation, NavigateStoresThePagePushesItAndScrollsToTheTop) {
    ASSERT_TRUE(site.ok());
    scrollX = 8;
    scrollY = 99;
    ASSERT_TRUE(navigate(site.url("/a.txt")));
    EXPECT_EQ(pageState.url, site.url("/a.txt"));
    EXPECT_EQ(pageState.contentType, "text/plain");
    EXPECT_EQ(pageState.body, "page /a.txt #1");
    EXPECT_EQ(scrollX, 0);
    EXPECT_EQ(scrollY, 0);
    EXPECT_TRUE(needsLayout);
    EXPECT_TRUE(newPageStored);
    EXPECT_FALSE(titleChanged);  // the callers decide about the title
    EXPECT_EQ(history.current, 1u);
    EXPECT_EQ(history.slots[1].url, site.url("/a.txt"));
    EXPECT_EQ(history.slots[0].url, "");  // nothing was installed to be left
}

TEST_F(Navigation, FailedNavigationKeepsPageHistoryAndView) {
    ASSERT_TRUE(site.ok());
    site.markDown("/broken.txt");
    visit(site.url("/a.txt"));
    scrollY = 64;
    needsLayout = false;
    newPageStored = false;
    const History before = history;
    const std::string refused[] = {
        site.url("/refused.pdf"),  // no known type
        site.url("/huge.txt"),     // announced too large
        site.url("/liar.txt"),     // more than announced
        site.url("/broken.txt"),   // no answer
        "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/a.txt",
        site.server().url("ftp", "/a.txt"),
        "notes.txt",
        "",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(navigate(url));
        EXPECT_EQ(pageState.url, site.url("/a.txt"));
        EXPECT_EQ(pageState.body, "page /a.txt #1");
        EXPECT_EQ(scrollY, 64);
        EXPECT_FALSE(needsLayout);
        EXPECT_FALSE(newPageStored);
        EXPECT_EQ(history.current, before.current);
        EXPECT_EQ(history.newest, before.newest);
        EXPECT_EQ(history.slots[1].url, before.slots[1].url);
        EXPECT_EQ(history.slots[1].scrollY, before.slots[1].scrollY);
    }
}

TEST_F(Navigation, GopherAddressesGoThroughTheGopherFetcher) {
    ASSERT_TRUE(site.ok());
    ASSERT_TRUE(loadPage(site.gopherUrl("/1/menu")));
    EXPECT_EQ(pageState.contentType, "text/gopher");
    EXPECT_EQ(pageState.body, "item /menu");
    std::vector<test::LoopbackRequest> requests = site.server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "");  // a selector line, not an HTTP request
}

TEST_F(Navigation, RedirectIsShownAsItself) {
    ASSERT_TRUE(site.ok());
    ASSERT_TRUE(loadPage(site.url("/moved.txt")));
    EXPECT_EQ(pageState.url, site.url("/moved.txt"));
    EXPECT_EQ(pageState.body, "see elsewhere");
    EXPECT_FALSE(needsLayout);  // loadPage leaves that to its callers
}

TEST_F(Navigation, WindowTitleFollowsTheFollowedLink) {
    test::OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    ASSERT_TRUE(site.ok());
    // As at start-up: the first page names the window too.
    ASSERT_TRUE(navigate(site.url("/start.txt")));
    runBrowsingFrame();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mainWindow)), site.url("/start.txt"));

    focusLinkTo("next.txt");
    followFocusedLink(false);
    EXPECT_TRUE(titleChanged);
    runBrowsingFrame();
    EXPECT_EQ(pageState.url, site.url("/next.txt"));
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mainWindow)), site.url("/next.txt"));

    focusLinkTo("refused.pdf");  // fails: page and title stay
    followFocusedLink(false);
    runBrowsingFrame();
    EXPECT_EQ(pageState.url, site.url("/next.txt"));
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mainWindow)), site.url("/next.txt"));
}

TEST_F(Navigation, FollowingResolvesTheTargetAgainstThePage) {
    ASSERT_TRUE(site.ok());
    visit(site.url("/dir/a.txt"));
    focusLinkTo("../up.txt");
    followFocusedLink(false);
    EXPECT_EQ(pageState.url, site.url("/up.txt"));
    EXPECT_EQ(history.current, 2u);
    EXPECT_EQ(history.slots[1].url, site.url("/dir/a.txt"));
}

TEST_F(Navigation, FollowingNothingDoesNothing) {
    ASSERT_TRUE(site.ok());
    visit(site.url("/a.txt"));
    const std::size_t requests = site.server().requests().size();
    focusLinkTo("b.txt");
    focusedLink = 1;  // past the links
    followFocusedLink(false);
    focusedLink = -1;
    followFocusedLink(false);
    EXPECT_FALSE(titleChanged);
    focusLinkTo("");  // an empty target
    followFocusedLink(false);
    pageState.url = "/home/me/notes.txt";  // relative links on files resolve to nothing
    focusLinkTo("b.txt");
    followFocusedLink(false);
    EXPECT_EQ(pageState.url, "/home/me/notes.txt");
    EXPECT_EQ(site.server().requests().size(), requests);
    EXPECT_EQ(history.current, 1u);
}

TEST_F(Navigation, FollowingInANewWindowStartsTheProgramWithTheAddress) {
    ASSERT_TRUE(site.ok());
    test::FakePrograms fakes;
    programPath = fakes.addProgram("browser");
    visit(site.url("/dir/a.txt"));
    needsLayout = false;
    focusLinkTo("b.txt");
    followFocusedLink(true);
    std::optional<test::ProgramRun> run = fakes.waitForStart("browser");
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre(site.url("/dir/b.txt")));
    EXPECT_EQ(pageState.url, site.url("/dir/a.txt"));  // this window stays
    EXPECT_FALSE(needsLayout);
    EXPECT_FALSE(titleChanged);
    EXPECT_EQ(history.current, 1u);
}

TEST_F(Navigation, ReloadFetchesAgainInPlace) {
    ASSERT_TRUE(site.ok());
    visit(site.url("/a.txt"));
    scrollY = 120;
    needsLayout = false;
    newPageStored = false;
    reload();
    EXPECT_EQ(pageState.body, "page /a.txt #2");
    EXPECT_TRUE(newPageStored);
    EXPECT_EQ(scrollY, 120);
    EXPECT_TRUE(needsLayout);
    EXPECT_TRUE(titleChanged);
    EXPECT_EQ(history.current, 1u);
    EXPECT_EQ(history.newest, 1u);

    site.markDown("/a.txt");
    needsLayout = false;
    reload();
    EXPECT_EQ(pageState.body, "page /a.txt #2");
    EXPECT_FALSE(needsLayout);
}

TEST_F(Navigation, ReloadReadsAFileAgain) {
    auto file = std::filesystem::temp_directory_path() /
                ("quillmoss-reload-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "first";
    ASSERT_TRUE(openFile(file.string()));
    std::ofstream(file) << "second";
    reload();
    EXPECT_EQ(pageState.body, "second");
    EXPECT_EQ(pageState.url, file.string());
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace quillmoss
