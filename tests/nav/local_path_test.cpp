#include "nav/local_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/ascii.h"

namespace quillmoss {
namespace {

TEST(LocalPath, WhatATypedTextNames) {
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/me", 1);
    const struct {
        std::string text;
        std::string path;
    } cases[] = {
        {"/home/me/notes.md", "/home/me/notes.md"},
        {"notes/today.txt", "notes/today.txt"},
        {"~/notes.md", "/home/me/notes.md"},
        {"~", "/home/me"},
        {"~other/notes.md", "~other/notes.md"},  // another user's home is not looked up
        {"file:///home/me/notes.md", "/home/me/notes.md"},
        {"FILE:///home/me/notes.md", "/home/me/notes.md"},
        {"file://localhost/home/me/a.txt", "/home/me/a.txt"},
        {"file:///home/me/caf%C3%A9%20menu.md", "/home/me/caf\xC3\xA9 menu.md"},
        {"file:///a%2Fb.md", "/a/b.md"},
        {"file:///nul%00.md", ""},
        {"file://elsewhere/home/me/notes.md", ""},
        {"file:", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localPath(c.text), c.path) << c.text;
    }
    ::setenv("HOME", home.c_str(), 1);
}

TEST(LocalPath, TrimsWhatAPasteBringsAlong) {
    EXPECT_EQ(trimBlanks(" http://h/a \r\n"), "http://h/a");
    EXPECT_EQ(trimBlanks("\tnotes.md\n"), "notes.md");
    EXPECT_EQ(trimBlanks("a b"), "a b");
    EXPECT_EQ(trimBlanks(" \r\n\t"), "");
    EXPECT_TRUE(isFileUrl("File:///x"));
    EXPECT_FALSE(isFileUrl("files/x"));
}

}  // namespace
}  // namespace quillmoss
