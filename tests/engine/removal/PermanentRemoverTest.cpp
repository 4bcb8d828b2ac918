/*
 * Tests permanent removal of a listed item from disk: nested trees, single files, missing paths,
 * symbolic links, protected places, very deep trees and trees that hold a mount. Each test builds
 * its tree in a Scratch folder and checks both the RemovalReport (removed flag, failures with path
 * and errno) and what is left on disk afterwards. The mount tests need root and skip themselves
 * otherwise.
 */
#include "engine/removal/PermanentRemover.h"

#include "engine/removal/SafeRemoval.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>

#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;

TEST(PermanentRemover, RemovesANestedTree) {
    Scratch dir;
    const std::string item = dir / "item";
    writeFile(item + "/a/b/c/file");
    writeFile(item + "/a/other");
    writeFile(item + "/.hidden/x");
    makeFolders(item + "/empty/deeper");
    // A FIFO gives the tree an entry that is neither a regular file nor a folder, and it must go
    // too.
    mkfifo((item + "/fifo").c_str(), 0600);
    const RemovalReport report = removePermanently(item);
    EXPECT_TRUE(report.removed);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(exists(item));
    // Only the item goes: the Scratch folder that holds it must survive.
    EXPECT_TRUE(exists(dir.path()));
}

TEST(PermanentRemover, RemovesASingleFileAndAMissingPathFails) {
    Scratch dir;
    writeFile(dir / "file");
    EXPECT_TRUE(removePermanently(dir / "file").removed);
    // The first call already removed the file, so this one finds nothing and reports a single
    // ENOENT failure with removed left false.
    const RemovalReport missing = removePermanently(dir / "file");
    EXPECT_FALSE(missing.removed);
    ASSERT_EQ(missing.failures.size(), 1u);
    EXPECT_EQ(missing.failures[0].error, ENOENT);
    EXPECT_FALSE(missing.description().empty());
}

TEST(PermanentRemover, NeverFollowsSymbolicLinks) {
    Scratch dir;
    writeFile(dir / "outside/keep/precious");
    writeFile(dir / "item/inner/file");
    // Links inside the item, at the top and two levels down, point out of it; if the walk followed
    // any of them, outside/keep/precious would be deleted.
    symlink((dir / "outside").c_str(), (dir / "item/link-to-outside").c_str());
    symlink((dir / "outside/keep").c_str(), (dir / "item/inner/deep-link").c_str());
    symlink((dir / "outside").c_str(), (dir / "top-link").c_str());

    EXPECT_TRUE(removePermanently(dir / "item").removed);
    EXPECT_FALSE(exists(dir / "item"));
    EXPECT_TRUE(exists(dir / "outside/keep/precious"));

    // A link given as the item itself is removed as a link.
    EXPECT_TRUE(removePermanently(dir / "top-link").removed);
    EXPECT_FALSE(exists(dir / "top-link"));
    EXPECT_TRUE(exists(dir / "outside/keep/precious"));
}

TEST(PermanentRemover, RefusesRootHomeAndRelativePaths) {
    const std::string home = std::getenv("HOME");
    // The parent is cut at the last slash, e.g. "/home/u" gives "/home".
    const std::string parentOfHome = home.substr(0, home.rfind('/'));
    // Every spelling that names the root, the home or its parent, including a trailing "/", "/.."
    // and "/.", must be refused before anything is touched; the empty and relative paths are
    // refused as well.
    for (const std::string& path : {std::string("/"), std::string(""), std::string("relative/path"), home, home + "/",
                                    parentOfHome, home + "/..", home + "/."}) {
        const RemovalOutcome outcome = removeItem(listedNow(path), RemovalMode::permanent, {});
        EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << path;
    }
    EXPECT_TRUE(exists(home));
}

TEST(PermanentRemover, DeepTreeBeyondTheOpenFolderBound) {
    Scratch dir;
    std::string deepest = dir / "item";
    // Each of the 40 levels gets two files, and the next level is one "/d" deeper, so the walk
    // must climb back through 40 folders.
    for (int i = 0; i < 40; ++i) {
        writeFile(deepest + "/f");
        writeFile(deepest + "/g");
        deepest += "/d";
    }
    makeFolders(deepest);
    // A bound of 3 forces the walk to close and reopen folders on the way up.
    const RemovalReport report = removePermanently(dir / "item", RemovalOptions{3});
    EXPECT_TRUE(report.removed);
    EXPECT_FALSE(exists(dir / "item"));
}

// 300 levels of 200-byte names: the full path is far beyond what the system
// accepts, and the default bound of open folders is passed more than twice,
// so folders are closed on the way down (while their listing is in use) and
// reopened through ".." on the way up.
TEST(PermanentRemover, ThreeHundredLevelsOfLongNames) {
    Scratch dir;
    makeFolders(dir / "item");
    // The tree is built relative to an open folder because its full path grows past what the
    // system accepts; each level's descriptor is closed once the next one is open, so only one is
    // ever held.
    int fd = open((dir / "item").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < 300; ++level) {
        // Names cycle through the alphabet and end in the level, e.g. level 27 is 200 'b's
        // followed by "27", so no two levels share a name.
        const std::string name = std::string(200, static_cast<char>('a' + level % 26)) + std::to_string(level);
        const std::string file = "file-" + std::to_string(level);
        const int made = openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(made, 0);
        close(made);
        ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0) << level;
        const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        ASSERT_GE(next, 0) << level;
        fd = next;
    }
    close(fd);
    const RemovalReport report = removePermanently(dir / "item");
    EXPECT_TRUE(report.removed) << report.description();
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(exists(dir / "item"));
}

TEST(PermanentRemover, StopsAtAMountAndReportsIt) {
    Scratch dir;
    writeFile(dir / "item/before/file");
    makeFolders(dir / "item/sub/mnt");
    writeFile(dir / "item/sub/sibling");
    // Without root, or if the mount fails, the test is skipped rather than failed.
    if (geteuid() != 0 || mount("tolm-test", (dir / "item/sub/mnt").c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "needs root to mount a tmpfs";
    writeFile(dir / "item/sub/mnt/on-other-volume");

    const RemovalReport report = removePermanently(dir / "item");
    EXPECT_FALSE(report.removed);
    EXPECT_TRUE(exists(dir / "item/sub/mnt/on-other-volume"));
    // Entries beside the mount are still removed: the walk goes on past it.
    EXPECT_FALSE(exists(dir / "item/before"));
    EXPECT_FALSE(exists(dir / "item/sub/sibling"));
    ASSERT_FALSE(report.failures.empty());
    EXPECT_EQ(report.failures.front().path, dir / "item/sub/mnt");
    EXPECT_EQ(report.failures.front().error, EXDEV);
    // The folders holding the mount stay and say so.
    bool subReported = false;
    for (const auto& f : report.failures) subReported = subReported || f.path == dir / "item/sub";
    EXPECT_TRUE(subReported);

    // The mount point itself is never emptied either.
    const RemovalReport direct = removePermanently(dir / "item/sub/mnt");
    EXPECT_FALSE(direct.removed);
    EXPECT_TRUE(exists(dir / "item/sub/mnt/on-other-volume"));

    // Once unmounted, the same item removes fully, so the mount was the only thing in the way.
    umount((dir / "item/sub/mnt").c_str());
    EXPECT_TRUE(removePermanently(dir / "item").removed);
}

TEST(PermanentRemover, StopsAtABindMountOfTheSameVolume) {
    Scratch dir;
    writeFile(dir / "elsewhere/precious");
    makeFolders(dir / "item/bound");
    if (geteuid() != 0 ||
        mount((dir / "elsewhere").c_str(), (dir / "item/bound").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "needs root to bind-mount";
    const RemovalReport report = removePermanently(dir / "item");
    // Unmounting comes right after the call, before any check, so the bind mount is gone whatever
    // the checks find.
    umount((dir / "item/bound").c_str());
    EXPECT_FALSE(report.removed);
    // The bound folder lies on the same volume as the item, yet the walk must still stop there and
    // leave the folder it shows untouched.
    EXPECT_TRUE(exists(dir / "elsewhere/precious"));
}
