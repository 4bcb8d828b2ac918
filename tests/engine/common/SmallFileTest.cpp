/*
 * Checks readSmallFile and readSmallFileAt, which read a whole regular file into text or report it
 * missing or skipped with a reason. The rules passed in hold a byte cap and whether symbolic links
 * are followed. Entries that could stall a reader (a FIFO, an endless device, a folder) come from
 * the hostile-file helpers and are read under a one-second bound, so a reader that blocked fails
 * its test instead of hanging the run. readSmallFileAt does the same read by a name relative to an
 * open folder.
 */
#include "engine/common/SmallFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/HostileFiles.h"
#include "support/TempTree.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// One second is far more than a skip needs and far less than a blocked open would take.
constexpr auto kLimit = std::chrono::seconds(1);

// Runs the read under the bound; if it does not finish, the expectation fails and the returned
// result stays default.
SmallFileRead readWithin(const std::string& path, const SmallFileRules& rules = {}) {
    SmallFileRead out;
    EXPECT_TRUE(finishesWithin(kLimit, [&] { out = readSmallFile(path, rules); }, {path}));
    return out;
}

}  // namespace

TEST(SmallFile, ReadsARegularFileWhole) {
    TempTree tree;
    tree.file("a.desktop", 3000);
    const SmallFileRead file = readSmallFile(tree.path("a.desktop"));
    EXPECT_EQ(file.status, SmallFileStatus::read);
    EXPECT_EQ(file.text.size(), 3000u);
    EXPECT_TRUE(file.reason.empty());
}

TEST(SmallFile, NothingThereIsMissing) {
    TempTree tree;
    tree.file("plain");
    // Missing covers a name not there, a path that passes through a regular file as though it were
    // a folder, and the empty path.
    for (const std::string& path : {tree.path("none"), tree.path("plain/below"), std::string()}) {
        SCOPED_TRACE(path);
        const SmallFileRead file = readSmallFile(path);
        EXPECT_EQ(file.status, SmallFileStatus::missing);
        EXPECT_TRUE(file.text.empty());
    }
}

// A FIFO would block a plain open for good, /dev/zero never ends, a folder
// has a file's name: each is skipped at once, with a reason, links followed
// or not.
TEST(SmallFile, WhatIsNotARegularFileIsSkippedAtOnce) {
    for (const bool follow : {true, false}) {
        for (const HostileKind kind : kHostileKinds) {
            SCOPED_TRACE(std::string(describe(kind)) + (follow ? ", links followed" : ", links refused"));
            TempTree tree;
            const std::string path = tree.path("entry.desktop");
            ASSERT_TRUE(makeHostile(kind, path));
            // The cap is the usual one; only the link rule varies, so a hostile entry is skipped
            // whether or not links are followed.
            const SmallFileRead file = readWithin(path, SmallFileRules{kSmallFileCap, follow});
            EXPECT_EQ(file.status, SmallFileStatus::skipped);
            EXPECT_TRUE(file.text.empty());
            EXPECT_FALSE(file.reason.empty());
        }
    }
}

TEST(SmallFile, ALinkIsFollowedOnlyWhenAsked) {
    TempTree tree;
    tree.file("target", 10);
    tree.symlink(tree.path("target"), "link");
    EXPECT_EQ(readSmallFile(tree.path("link")).status, SmallFileStatus::read);
    const SmallFileRead own = readSmallFile(tree.path("link"), SmallFileRules{kSmallFileCap, false});
    EXPECT_EQ(own.status, SmallFileStatus::skipped);
    // A refused link is skipped with this exact reason even though its target is a readable file.
    EXPECT_EQ(own.reason, "a symbolic link, not followed");
    // A dangling link is skipped too when links are refused, missing otherwise.
    tree.symlink(tree.path("gone"), "dangling");
    // Followed by default, a dangling link leads nowhere and counts as missing; refused, the link
    // itself is there, so it is skipped.
    EXPECT_EQ(readSmallFile(tree.path("dangling")).status, SmallFileStatus::missing);
    EXPECT_EQ(readSmallFile(tree.path("dangling"), SmallFileRules{kSmallFileCap, false}).status,
              SmallFileStatus::skipped);
}

TEST(SmallFile, AFileOverTheCapIsSkippedNotCut) {
    TempTree tree;
    tree.file("at", 100);
    tree.file("over", 101);
    // The cap is inclusive: a 100-byte file is read whole under a cap of 100.
    EXPECT_EQ(readSmallFile(tree.path("at"), SmallFileRules{100, true}).text.size(), 100u);
    const SmallFileRead over = readSmallFile(tree.path("over"), SmallFileRules{100, true});
    // One byte over the cap is skipped outright and no text is returned, rather than cutting the
    // file at the cap.
    EXPECT_EQ(over.status, SmallFileStatus::skipped);
    EXPECT_EQ(over.reason, "larger than 100 bytes");
    EXPECT_TRUE(over.text.empty());
}

TEST(SmallFile, ReadsInsideAnOpenFolder) {
    TempTree tree;
    tree.file("proc/1/comm", 5);
    ASSERT_TRUE(makeHostile(HostileKind::fifo, tree.path("proc/2/comm")));
    // The folder descriptor is opened here and closed at the end of the test; both reads resolve
    // their names below it.
    const int folder = ::open(tree.path("proc").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(readSmallFileAt(folder, "1/comm").text.size(), 5u);
    SmallFileRead fifo;
    // A FIFO reached through a folder descriptor must be skipped as quickly as one reached by a
    // full path.
    EXPECT_TRUE(finishesWithin(kLimit, [&] { fifo = readSmallFileAt(folder, "2/comm"); }, {tree.path("proc/2/comm")}));
    EXPECT_EQ(fifo.status, SmallFileStatus::skipped);
    ::close(folder);
}
