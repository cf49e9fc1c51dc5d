#include "nav/history.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/page_view.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "support/test_site.h"

namespace quillmoss {
namespace {

TEST(HistoryRing, PushingPastSixteenOverwritesTheOldest) {
    for (int i = 1; i <= 17; ++i) {
        pushEntry("p" + std::to_string(i));
    }
    EXPECT_EQ(history.current, 1u);  // 17 mod 16
    EXPECT_EQ(history.newest, 1u);
    EXPECT_EQ(history.oldest, 2u);
    EXPECT_EQ(history.slots[1].url, "p17");
    EXPECT_EQ(history.slots[2].url, "p2");
    EXPECT_EQ(history.slots[0].url, "p16");
}

TEST(HistoryRing, StoreOverwritesOnlyTheCurrentSlot) {
    pushEntry("a");
    pushEntry("b");
    storeCurrent("b.txt", 3, 300);
    EXPECT_EQ(history.slots[2].url, "b.txt");
    EXPECT_EQ(history.slots[2].scrollX, 3);
    EXPECT_EQ(history.slots[2].scrollY, 300);
    EXPECT_EQ(history.slots[1].url, "a");
    pushEntry("c");
    EXPECT_EQ(history.slots[3].scrollY, 0);
}

class HistoryMoves : public testing::Test {
  protected:
    // A navigation as the window makes it: the page is installed before the
    // next one, so that it is the page being left.
    void visit(const std::string& path) {
        ASSERT_TRUE(navigate(site.url(path))) << path;
        installDocument();
    }
    void back() {
        goBack();
        installDocument();
    }
    void forward() {
        goForward();
        installDocument();
    }
    std::string shown() const { return pageState.url; }

    test::TestSite site;
};

TEST_F(HistoryMoves, TwoPagesBackReachTheEmptyPage) {
    ASSERT_TRUE(site.ok());
    visit("/a.txt");
    scrollY = 48;
    visit("/b.txt");
    EXPECT_EQ(history.current, 2u);
    EXPECT_EQ(history.newest, 2u);
    EXPECT_EQ(history.oldest, 0u);
    EXPECT_EQ(history.slots[1].url, site.url("/a.txt"));
    EXPECT_EQ(history.slots[2].url, site.url("/b.txt"));

    back();
    EXPECT_EQ(shown(), site.url("/a.txt"));
    EXPECT_EQ(scrollY, 48);
    EXPECT_EQ(pageState.body, "page /a.txt #2");  // fetched again

    scrollY = 5;
    back();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(pageState.body, "");
    EXPECT_EQ(pageState.contentType, "");
    EXPECT_EQ(scrollY, 0);
    EXPECT_TRUE(docText.empty());

    titleChanged = false;
    back();  // nothing before the empty page
    EXPECT_EQ(history.current, 0u);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(titleChanged);

    forward();
    EXPECT_EQ(shown(), site.url("/a.txt"));
    EXPECT_EQ(scrollY, 5);  // where it was when left by going back
    forward();
    EXPECT_EQ(shown(), site.url("/b.txt"));
    forward();  // nothing after the newest
    EXPECT_EQ(shown(), site.url("/b.txt"));
    EXPECT_EQ(history.current, 2u);
}

TEST_F(HistoryMoves, ScrollPositionsComeBack) {
    ASSERT_TRUE(site.ok());
    visit("/a.txt");
    scrollX = 16;
    scrollY = 300;
    visit("/b.txt");
    EXPECT_EQ(scrollX, 0);
    EXPECT_EQ(scrollY, 0);
    scrollY = 40;
    glyphCheckPending = false;
    back();
    EXPECT_TRUE(glyphCheckPending);  // the page may have changed since
    EXPECT_EQ(scrollX, 16);
    EXPECT_EQ(scrollY, 300);
    forward();
    EXPECT_EQ(scrollX, 0);
    EXPECT_EQ(scrollY, 40);
}

TEST_F(HistoryMoves, NewNavigationDropsTheForwardEntries) {
    ASSERT_TRUE(site.ok());
    visit("/a.txt");
    visit("/b.txt");
    visit("/c.txt");
    back();
    back();
    visit("/d.txt");
    EXPECT_EQ(history.newest, history.current);
    forward();
    EXPECT_EQ(shown(), site.url("/d.txt"));
    back();
    EXPECT_EQ(shown(), site.url("/a.txt"));
}

TEST_F(HistoryMoves, SeventeenNavigationsGoBackFifteenSteps) {
    ASSERT_TRUE(site.ok());
    for (int i = 1; i <= 17; ++i) {
        visit("/p" + std::to_string(i) + ".txt");
    }
    for (int i = 16; i >= 2; --i) {
        back();
        ASSERT_EQ(shown(), site.url("/p" + std::to_string(i) + ".txt"));
    }
    back();  // the oldest entry left: p1 and the empty page are gone
    EXPECT_EQ(shown(), site.url("/p2.txt"));
    EXPECT_EQ(history.current, history.oldest);
}

TEST_F(HistoryMoves, PageThatNoLongerLoadsLeavesTheShownPage) {
    ASSERT_TRUE(site.ok());
    visit("/a.txt");
    visit("/b.txt");
    site.markDown("/a.txt");
    needsLayout = false;
    back();
    EXPECT_EQ(history.current, 1u);  // moved onto the broken page's slot
    EXPECT_EQ(shown(), site.url("/b.txt"));
    EXPECT_EQ(docUrl, site.url("/b.txt"));
    back();
    EXPECT_EQ(shown(), "");
    forward();
    forward();
    EXPECT_EQ(shown(), site.url("/b.txt"));
}

TEST_F(HistoryMoves, FilePagesComeBackFromTheirFile) {
    ASSERT_TRUE(site.ok());
    auto file = std::filesystem::temp_directory_path() /
                ("quillmoss-history-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "from a file";
    ASSERT_TRUE(openFile(file.string()));
    installDocument();
    visit("/a.txt");
    EXPECT_EQ(history.slots[0].url, file.string());  // stored as the page left

    std::ofstream(file) << "changed on disk";
    glyphCheckPending = false;
    back();
    EXPECT_EQ(shown(), file.string());
    EXPECT_EQ(pageState.body, "changed on disk");
    EXPECT_TRUE(glyphCheckPending);
    std::filesystem::remove(file);
}

// A file that no longer opens is passed over like a page that no longer
// loads, even when the load before it was cancelled.
TEST_F(HistoryMoves, AFileThatNoLongerOpensAfterACancelledLoad) {
    ASSERT_TRUE(site.ok());
    auto file = std::filesystem::temp_directory_path() /
                ("quillmoss-history-gone-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "soon gone";
    ASSERT_TRUE(openFile(file.string()));
    installDocument();
    visit("/a.txt");
    std::filesystem::remove(file);
    lastLoadFailure = FetchFailure::cancelled;
    needsLayout = false;
    back();
    EXPECT_EQ(history.current, 0u);  // moved onto the file's slot
    EXPECT_EQ(shown(), site.url("/a.txt"));
}

}  // namespace
}  // namespace quillmoss
