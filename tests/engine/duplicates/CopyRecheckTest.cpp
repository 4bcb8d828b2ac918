#include "engine/duplicates/CopyRecheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/ChangeClock.h"
#include "support/HostileFiles.h"
#include "support/OpenFiles.h"
#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// The copy at path as the finder records it: device, inode, modification time.
DuplicateCopy recorded(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return DuplicateCopy{path, FileID{st.st_dev, st.st_ino}, timePointFrom(st.st_mtim.tv_sec, st.st_mtim.tv_nsec)};
}

// Rewrites the file in place with bytes of the same length and puts its
// modification time back: only the change time and the bytes tell.
void rewriteKeepingTimes(const std::string& path, const std::string& bytes) {
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    writeFile(path, bytes);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace

TEST(CopyRecheck, TheChangeTimeGivesAwayARewriteThatKeptSizeAndTime) {
    Scratch dir;
    const std::string path = dir / "copy";
    writeFile(path, "0123456789");
    const DuplicateCopy copy = recorded(path);
    const auto before = changeTimeOf(copy, 10);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(changeTimeOf(copy, 10), before);
    // The kernel's clock may not have moved since the write above: time
    // passing is what the change time shows.
    ASSERT_NO_FATAL_FAILURE(waitPastChangeOf(path));
    rewriteKeepingTimes(path, "9876543210");
    const auto after = changeTimeOf(copy, 10);
    ASSERT_TRUE(after.has_value());  // same inode, size and modification time
    EXPECT_NE(after, before);
    EXPECT_FALSE(changeTimeOf(copy, 11).has_value());
    ::unlink(path.c_str());
    EXPECT_FALSE(changeTimeOf(copy, 10).has_value());
}

TEST(CopyRecheck, OnlyEqualBytesOfTheHashedFilesCompareSame) {
    struct Case {
        const char* name;
        std::function<void(const std::string& kept, const std::string& copy)> change;
        ContentMatch match;
    };
    const Case cases[] = {
        {"untouched", [](const std::string&, const std::string&) {}, ContentMatch::same},
        {"copy rewritten, size and time kept",
         [](const std::string&, const std::string& c) { rewriteKeepingTimes(c, "the SAME bytes"); },
         ContentMatch::differs},
        {"kept file rewritten, size and time kept",
         [](const std::string& k, const std::string&) { rewriteKeepingTimes(k, "xhe same bytes"); },
         ContentMatch::differs},
        {"copy grown", [](const std::string&, const std::string& c) { writeFile(c, "the same bytes, and more"); },
         ContentMatch::unreadable},
        {"copy replaced by another file",
         [](const std::string&, const std::string& c) {
             writeFile(c + ".new", "the same bytes");
             ::rename((c + ".new").c_str(), c.c_str());
         },
         ContentMatch::unreadable},
        {"copy replaced by a link to the kept file",
         [](const std::string& k, const std::string& c) {
             ::unlink(c.c_str());
             ::symlink(k.c_str(), c.c_str());
         },
         ContentMatch::unreadable},
        {"copy gone", [](const std::string&, const std::string& c) { ::unlink(c.c_str()); }, ContentMatch::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        const std::string kept = dir / "kept";
        const std::string copy = dir / "copy";
        writeFile(kept, "the same bytes");
        writeFile(copy, "the same bytes");
        const DuplicateCopy keptCopy = recorded(kept);
        const DuplicateCopy otherCopy = recorded(copy);
        c.change(kept, copy);
        EXPECT_EQ(compareContents(keptCopy, otherCopy, 14), c.match);
    }
}

TEST(CopyRecheck, AFifoSwappedInIsNotWaitedOn) {
    Scratch dir;
    const std::string kept = dir / "kept";
    const std::string copy = dir / "copy";
    writeFile(kept, "the same bytes");
    writeFile(copy, "the same bytes");
    const DuplicateCopy keptCopy = recorded(kept);
    const DuplicateCopy otherCopy = recorded(copy);
    ::unlink(copy.c_str());
    ASSERT_TRUE(makeHostile(HostileKind::fifo, copy));
    ContentMatch match = ContentMatch::same;
    EXPECT_TRUE(
        finishesWithin(std::chrono::seconds(1), [&] { match = compareContents(keptCopy, otherCopy, 14); }, {copy}));
    EXPECT_EQ(match, ContentMatch::unreadable);
}

TEST(CopyRecheck, LargeFilesCompareBlockByBlockToTheLastByte) {
    Scratch dir;
    const std::string kept = dir / "kept";
    const std::string copy = dir / "copy";
    std::string bytes(3 * (1 << 20) + 17, 'x');
    writeFile(kept, bytes);
    writeFile(copy, bytes);
    const DuplicateCopy keptCopy = recorded(kept);
    const DuplicateCopy otherCopy = recorded(copy);
    const auto size = static_cast<std::int64_t>(bytes.size());
    EXPECT_EQ(compareContents(keptCopy, otherCopy, size), ContentMatch::same);
    bytes.back() = 'y';
    rewriteKeepingTimes(copy, bytes);
    EXPECT_EQ(compareContents(keptCopy, otherCopy, size), ContentMatch::differs);
}

// Two large copies take seconds to read: a raised stop flag ends the compare
// before its next block, and says it was stopped rather than that the bytes
// differ.
TEST(CopyRecheck, AStopEndsTheCompareBetweenBlocks) {
    Scratch dir;
    const std::string kept = dir / "kept";
    const std::string copy = dir / "copy";
    // Sparse: no disk space, and still read byte by byte; reading both whole
    // takes far longer than the bound below, even unloaded.
    constexpr std::int64_t kSize = std::int64_t{64} << 30;
    for (const std::string& path : {kept, copy}) {
        writeFile(path, "");
        ASSERT_EQ(::truncate(path.c_str(), kSize), 0);
    }
    const DuplicateCopy keptCopy = recorded(kept);
    const DuplicateCopy otherCopy = recorded(copy);

    CancelFlag raised;
    raised.raise();
    EXPECT_EQ(compareContents(keptCopy, otherCopy, kSize, &raised), ContentMatch::stopped);

    CancelFlag stop;
    ContentMatch match = ContentMatch::same;
    std::thread comparing([&] { match = compareContents(keptCopy, otherCopy, kSize, &stop); });
    // Under way: both copies are open (seconds of reading are ahead).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(tolm::test::holdsOpen(kept) && tolm::test::holdsOpen(copy)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto quit = std::chrono::steady_clock::now();
    stop.raise();
    comparing.join();
    // A stop is seen between blocks: within one block's read, which a loaded
    // machine can stretch, but nowhere near the whole compare.
    EXPECT_LT(std::chrono::steady_clock::now() - quit, std::chrono::seconds(3));
    EXPECT_EQ(match, ContentMatch::stopped);
}
