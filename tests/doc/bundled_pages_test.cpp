// The start page that tools/run opens, and the examples it points to.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/page_view.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"

namespace quillmoss {
namespace {

const std::string pagesDir = QUILLMOSS_PAGES "/";

TEST(BundledPages, StartPageLinksToOneOpenableExamplePerFormat) {
    ASSERT_TRUE(openFile(pagesDir + "start.md"));
    viewportWidth = 640;
    viewportHeight = 480;
    cellWidth = 8;
    cellHeight = 16;
    installDocument();
    std::set<std::string> targets;
    for (const Link& link : docLinks) {
        targets.insert(link.target);
    }
    EXPECT_EQ(targets, (std::set<std::string>{"example.txt", "example.gmi", "example.gopher",
                                              "example.md", "example.html"}));
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(openFile(pagesDir + target));
        EXPECT_FALSE(pageState.body.empty());
    }
}

}  // namespace
}  // namespace quillmoss
