#include <gtest/gtest.h>

#include <string>

#include "nav/page_state.h"

namespace quillmoss {
namespace {

// What may be shown of an address, and whether it is private.
TEST(PageState, TheShownAddressLeavesOutOnlyASensitiveAnswer) {
    struct Case {
        const char* url;
        bool sensitiveQuery;
        const char* shown;
        bool isPrivate;
    } cases[] = {
        {"gemini://h/search?q", false, "gemini://h/search?q", false},
        {"gemini://h/secret?hunter2", true, "gemini://h/secret", true},
        {"gemini://h/secret?", true, "gemini://h/secret", true},
        {"gemini://h/r?hunter2#top", true, "gemini://h/r#top", true},
        {"gemini://h/p#a?b", true, "gemini://h/p#a?b", true},  // '?' in the fragment
        {"gemini://h/welcome", true, "gemini://h/welcome", true},
        {"http://me:pw@h/", false, "http://me:pw@h/", true},
        {"http://me@h/", false, "http://me@h/", true},
        {"http://:pw@h/", false, "http://:pw@h/", true},
        {"http://h/?user=me:pw@x", false, "http://h/?user=me:pw@x", false},
        {"gopher://h/1/", false, "gopher://h/1/", false},
        {"/home/me/notes@work.txt", false, "/home/me/notes@work.txt", false},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        PageState page;
        page.url = c.url;
        page.sensitiveQuery = c.sensitiveQuery;
        EXPECT_EQ(shownAddress(page), c.shown);
        EXPECT_EQ(isPrivateAddress(page), c.isPrivate);
    }
}

}  // namespace
}  // namespace quillmoss
