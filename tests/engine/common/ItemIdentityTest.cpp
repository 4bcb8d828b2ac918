// The identity a listing records: device and inode, and the birth time and
// generation where the file system gives them. Each part recorded must be
// read again unchanged; the survey records what a removal reads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/common/ItemIdentity.h"
#include "engine/removal/ListedItem.h"
#include "engine/removal/SafeRemoval.h"
#include "engine/survey/FSNode.h"
#include "engine/survey/ParallelWalker.h"
#include "engine/survey/UpdateStream.h"
#include "support/ProtectedTargets.h"
#include "support/ReclaimFixtures.h"
#include "support/SurveyHarness.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

Incarnation born(std::int64_t seconds, std::uint32_t nanoseconds) {
    Incarnation incarnation;
    incarnation.setBirth(seconds, nanoseconds);
    return incarnation;
}

Incarnation withGeneration(Incarnation incarnation, std::uint32_t generation) {
    incarnation.setGeneration(generation);
    return incarnation;
}

// Every folder of the tree below its invisible root.
std::vector<std::shared_ptr<FSNode>> foldersOf(const std::shared_ptr<FSNode>& root) {
    std::vector<std::shared_ptr<FSNode>> all;
    std::vector<std::shared_ptr<FSNode>> pending(root->children.begin(), root->children.end());
    while (!pending.empty()) {
        auto node = pending.back();
        pending.pop_back();
        all.push_back(node);
        pending.insert(pending.end(), node->children.begin(), node->children.end());
    }
    return all;
}

}  // namespace

// A part recorded is compared, and must be read now too; a part the listing
// could not record is not compared.
TEST(ItemIdentity, EachRecordedPartMustBeReadAgainUnchanged) {
    const Incarnation none;
    const Incarnation birth = born(1'797'425'241, 426'237'318);
    const Incarnation both = withGeneration(birth, 0xC0FFEE);
    const struct {
        const char* what;
        Incarnation listed;
        Incarnation now;
        bool admitted;
    } cases[] = {
        {"nothing recorded", none, both, true},
        {"nothing recorded, nothing read", none, none, true},
        {"the same birth", birth, birth, true},
        {"the same birth and generation", both, both, true},
        {"a birth recorded, a generation read too", birth, both, true},
        {"another nanosecond", birth, born(1'797'425'241, 426'237'319), false},
        {"another second", birth, born(1'797'425'242, 426'237'318), false},
        {"the same birth, another generation", both, withGeneration(birth, 0xC0FFEF), false},
        {"a generation recorded, none read now", both, birth, false},
        {"a birth recorded, none read now", both, withGeneration(none, 0xC0FFEE), false},
        {"a generation of 0 is a generation", withGeneration(birth, 0), both, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.listed.admits(c.now), c.admitted) << c.what;
        const ItemIdentity listed{FileID{7, 42}, c.listed};
        EXPECT_EQ(listed.admits(ItemIdentity{FileID{7, 42}, c.now}), c.admitted) << c.what;
        EXPECT_FALSE(listed.admits(ItemIdentity{FileID{7, 43}, c.now})) << c.what;
        EXPECT_FALSE(listed.admits(ItemIdentity{FileID{8, 42}, c.now})) << c.what;
    }
    // Births are kept to the nanosecond, the seconds' low 32 bits.
    EXPECT_TRUE(born(-1, 5).admits(born(0xFFFFFFFF, 5)));
    EXPECT_FALSE(born(1, 999'999'999).admits(born(2, 0)));
}

// Two listings that recorded different parts (the survey spares a settled
// folder's generation, a module's listing reads it) name one file when no
// part both recorded differs, whichever is asked.
TEST(ItemIdentity, TwoListingsNameOneFileWhenNoPartBothRecordedDiffers) {
    const Incarnation birth = born(1'797'425'241, 426'237'318);
    const Incarnation both = withGeneration(birth, 0xC0FFEE);
    const struct {
        const char* what;
        Incarnation one;
        Incarnation other;
        bool same;
    } cases[] = {
        {"a birth, and a birth with a generation", birth, both, true},
        {"a generation alone, and both", withGeneration(Incarnation{}, 0xC0FFEE), both, true},
        {"nothing recorded on one side", Incarnation{}, both, true},
        {"another birth", born(1'797'425'241, 1), both, false},
        {"another generation", withGeneration(birth, 0xC0FFEF), both, false},
    };
    for (const auto& c : cases) {
        const ItemIdentity one{FileID{7, 42}, c.one};
        const ItemIdentity other{FileID{7, 42}, c.other};
        EXPECT_EQ(one.sameFileAs(other), c.same) << c.what;
        EXPECT_EQ(other.sameFileAs(one), c.same) << c.what;
        EXPECT_FALSE(one.sameFileAs(ItemIdentity{FileID{7, 43}, c.other})) << c.what;
    }
}

// What a stat and the generation read with it record: where the file
// system gives neither a birth time nor a generation (FUSE), the change time
// stands in. A file made after the listing, or the listed one changed since,
// has a later one and is refused; a rename this process made, or an entry
// made in an anchor folder, moves it and is compared without it.
TEST(ItemIdentity, WhereNeitherBirthNorGenerationIsGivenTheChangeTimeStandsIn) {
    const auto stat = [](bool birth, std::int64_t changed, std::uint32_t changedNanoseconds) {
        struct statx sx {};
        sx.stx_mask = STATX_BASIC_STATS | (birth ? STATX_BTIME : 0);
        sx.stx_btime = {1'797'425'000, 5, 0};
        sx.stx_ctime = {changed, changedNanoseconds, 0};
        return sx;
    };
    const std::int64_t listedChange = 1'797'425'241;
    const Incarnation listed = incarnationOf(stat(false, listedChange, 426'237'318), std::nullopt);
    EXPECT_TRUE(listed.hasChange);
    EXPECT_FALSE(listed.hasBirth);
    EXPECT_FALSE(listed.hasGeneration);
    EXPECT_EQ(listed, incarnationOf(stat(false, listedChange, 426'237'318), std::nullopt));

    // Where either is given, it says which file this is, and the change time
    // is not kept.
    for (const Incarnation& told : {incarnationOf(stat(true, listedChange, 426'237'318), std::nullopt),
                                    incarnationOf(stat(false, listedChange, 426'237'318), 0xC0FFEE)}) {
        EXPECT_FALSE(told.hasChange);
        EXPECT_TRUE(told.admits(incarnationOf(stat(told.hasBirth, listedChange + 60, 0), told.generation)));
    }

    const struct {
        const char* what;
        Incarnation now;
        bool admitted;
        bool admittedChanged;
    } cases[] = {
        {"the same change time", incarnationOf(stat(false, listedChange, 426'237'318), std::nullopt), true, true},
        {"made again a nanosecond later", incarnationOf(stat(false, listedChange, 426'237'319), std::nullopt), false,
         true},
        {"changed a minute later", incarnationOf(stat(false, listedChange + 60, 0), std::nullopt), false, true},
        {"a birth time read now", incarnationOf(stat(true, listedChange, 426'237'318), std::nullopt), false, true},
        {"nothing read now", Incarnation{}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed.admits(c.now), c.admitted) << c.what;
        EXPECT_EQ(listed.admitsChanged(c.now), c.admittedChanged) << c.what;
        const ItemIdentity identity{FileID{7, 42}, listed};
        EXPECT_EQ(identity.admits(ItemIdentity{FileID{7, 42}, c.now}), c.admitted) << c.what;
        EXPECT_FALSE(identity.admits(ItemIdentity{FileID{7, 43}, c.now})) << c.what;
        EXPECT_FALSE(identity.admitsChanged(ItemIdentity{FileID{7, 43}, c.now})) << c.what;
        // Two listings taken at different times name one file.
        EXPECT_TRUE(identity.sameFileAs(ItemIdentity{FileID{7, 42}, c.now})) << c.what;
    }
}

// A listing needs a file's generation unless its birth time lies long
// enough before the listing for no later file to share it.
TEST(ItemIdentity, OnlyABirthLongBeforeTheListingSparesTheGeneration) {
    const std::int64_t listedAt = 1'797'425'241;
    const struct {
        const char* what;
        Incarnation incarnation;
        bool needed;
    } cases[] = {
        {"no birth time", Incarnation{}, true},
        {"born a day before", born(listedAt - 86'400, 5), false},
        {"born just over a minute before", born(listedAt - kSettledBirthSeconds - 1, 999'999'999), false},
        {"born a minute before", born(listedAt - kSettledBirthSeconds, 0), true},
        {"born a second before", born(listedAt - 1, 0), true},
        {"born after", born(listedAt + 3, 0), true},
        {"born in 1970", born(0, 0), false},
    };
    for (const auto& c : cases) EXPECT_EQ(needsGeneration(c.incarnation, listedAt), c.needed) << c.what;
}

// The walk reads a folder's generation unless its birth time settles it:
// the same fresh folders, walked as if the listing began an hour later,
// keep their birth time alone.
TEST(ItemIdentity, TheWalkReadsTheGenerationOnlyOfFoldersBornLately) {
    Scratch scratch;
    const std::string root = scratch / "tree";
    makeFolders(root + "/a/b");
    if (!identityAt(root).incarnation.hasGeneration || !identityAt(root).incarnation.hasBirth)
        GTEST_SKIP() << "the temp folder's file system gives no generation or no birth time";
    const std::int64_t now = identityAt(root).incarnation.seconds;
    for (const std::int64_t listedAt : {now, now + 3600}) {
        SCOPED_TRACE(listedAt - now);
        InodeDeduper deduper;
        ScanCounters counters;
        CancelFlag cancel;
        UpdateStream stream([](ScanUpdate&&) {});
        TopFilesCollector topFiles;
        TypeAggregator types;
        DiskImageCollector diskImages;
        ParallelWalker walker(2, {deduper, counters, cancel, stream, topFiles, types, diskImages});
        walker.setListedAt(listedAt);
        auto node = std::make_shared<FSNode>();
        node->name = root;
        struct stat st;
        ASSERT_EQ(stat(root.c_str(), &st), 0);
        walker.run({ParallelWalker::Work{node, root, 0, st.st_dev, nullptr}});
        const std::vector<std::shared_ptr<FSNode>> nodes = {node, node->children.at(0),
                                                            node->children.at(0)->children.at(0)};
        for (const auto& folder : nodes) {
            EXPECT_TRUE(folder->incarnation.hasBirth);
            EXPECT_EQ(folder->incarnation.hasGeneration, listedAt == now);
            EXPECT_TRUE(folder->identity().admits(identityAt(folder->path())));
        }
    }
}

// On ext4 a file and a folder have both parts, read the same from a path
// and from an open folder; a link and a FIFO have a birth time and are never
// opened. A folder made again at once takes the number back, and is told
// apart.
TEST(ItemIdentity, OnExt4BothPartsAreReadAndAFolderMadeAgainIsToldApart) {
    Scratch scratch;
    const std::string volume = scratch / "volume";
    makeFolders(volume);
    const TestMount mount = TestMount::ext4(scratch / "volume.img", volume);
    if (!mount.mounted()) GTEST_SKIP() << "needs a loop-mounted ext4 volume: " << mount.skipReason();
    const std::string folder = volume + "/u/folder";
    writeFile(volume + "/u/file", "x");
    makeFolders(folder);
    ASSERT_EQ(symlink("file", (volume + "/u/link").c_str()), 0);
    ASSERT_EQ(mkfifo((volume + "/u/fifo").c_str(), 0600), 0);

    for (const std::string& path : {volume + "/u/file", folder}) {
        const ItemIdentity identity = identityAt(path);
        EXPECT_TRUE(identity.recorded()) << path;
        EXPECT_TRUE(identity.incarnation.hasBirth) << path;
        EXPECT_TRUE(identity.incarnation.hasGeneration) << path;
        EXPECT_EQ(identity, identityAt(path)) << path;
    }
    {
        const Descriptor opened(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        EXPECT_EQ(identityOfFolder(opened.get()), identityAt(folder));
    }
    EXPECT_EQ(anchorNow(folder).identity, identityAt(folder));
    for (const char* name : {"link", "fifo"}) {
        const ItemIdentity identity = identityAt(volume + "/u/" + name);
        EXPECT_TRUE(identity.recorded()) << name;
        EXPECT_TRUE(identity.incarnation.hasBirth) << name;
        EXPECT_FALSE(identity.incarnation.hasGeneration) << name;
    }

    const ItemIdentity listed = identityAt(folder);
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    makeFolders(folder);
    const ItemIdentity now = identityAt(folder);
    ASSERT_EQ(now.file, listed.file) << "the volume did not give the number again";
    EXPECT_FALSE(listed.admits(now));
    EXPECT_TRUE(now.admits(identityAt(folder)));
}

// What an opened entry holds (a file, a folder, a link, a FIFO) reads as its
// name does, generation included, and the same once the name is gone.
TEST(ItemIdentity, AnOpenedEntryReadsTheSameWithOrWithoutItsName) {
    Scratch scratch;
    const std::string volume = scratch / "volume";
    makeFolders(volume);
    const TestMount mount = TestMount::ext4(scratch / "volume.img", volume);
    if (!mount.mounted()) GTEST_SKIP() << "needs a loop-mounted ext4 volume: " << mount.skipReason();
    writeFile(volume + "/file", "x");
    makeFolders(volume + "/folder");
    ASSERT_EQ(symlink("file", (volume + "/link").c_str()), 0);
    ASSERT_EQ(mkfifo((volume + "/fifo").c_str(), 0600), 0);
    for (const char* name : {"file", "folder", "link", "fifo"}) {
        SCOPED_TRACE(name);
        const std::string path = volume + "/" + name;
        const ItemIdentity named = identityAt(path);
        EXPECT_EQ(named.incarnation.hasGeneration, std::string(name) == "file" || std::string(name) == "folder");
        const Descriptor opened(open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        EXPECT_EQ(identityOfEntry(opened.get()), named);
        std::filesystem::remove(path);
        EXPECT_EQ(identityOfEntry(opened.get()), named);
    }
    EXPECT_FALSE(identityAt(volume + "/folder").recorded());
}

// tmpfs keeps a birth time but gives no generation: only what it gives is
// recorded, and a removal still acts on the listed item.
TEST(ItemIdentity, OnTmpfsOnlyWhatItGivesIsRecorded) {
    Scratch scratch;
    const std::string volume = scratch / "volume";
    makeFolders(volume);
    const TestMount mount = TestMount::tmpfs(volume);
    if (!mount.mounted()) GTEST_SKIP() << "needs root to mount a tmpfs: " << mount.skipReason();
    writeFile(volume + "/cache/a.bin", "a");
    const ItemIdentity identity = identityAt(volume + "/cache");
    EXPECT_TRUE(identity.recorded());
    EXPECT_FALSE(identity.incarnation.hasGeneration);
    EXPECT_TRUE(identity.admits(identityAt(volume + "/cache")));

    const RemovalOutcome outcome =
        removeItem(ListedItem{volume + "/cache", identity}, RemovalMode::permanent, RemovalRules{});
    EXPECT_TRUE(outcome.removed()) << outcome.message;
    EXPECT_FALSE(exists(volume + "/cache"));
}

// What the survey records of every folder, of the largest files and of the
// disk images is what a removal reads of them, on every kind of volume; and
// a folder it listed is removed.
TEST(ItemIdentity, TheSurveyRecordsWhatARemovalReads) {
    Scratch scratch;
    const std::string ext4 = scratch / "ext4";
    const std::string tmpfs = scratch / "tmpfs";
    const std::string fuse = scratch / "fuse";
    makeFolders(ext4);
    makeFolders(tmpfs);
    makeFolders(scratch / "fuse-source");
    makeFolders(fuse);
    const TestMount ext4Mount = TestMount::ext4(scratch / "ext4.img", ext4);
    const TestMount tmpfsMount = TestMount::tmpfs(tmpfs);
    const TestMount fuseMount = TestMount::bindfs(scratch / "fuse-source", fuse);
    std::vector<std::string> roots = {scratch / "plain"};
    if (ext4Mount.mounted()) roots.push_back(ext4);
    if (tmpfsMount.mounted()) roots.push_back(tmpfs);
    if (fuseMount.mounted()) roots.push_back(fuse);

    for (const std::string& root : roots) {
        SCOPED_TRACE(root);
        // Made behind bindfs's back: what it would cache of a file written
        // through it (no blocks yet) is not for this test.
        const std::string made = root == fuse ? scratch / "fuse-source" : root;
        writeFile(made + "/proj/src/main.c", "int main;");
        writeFile(made + "/proj/build/out.o", std::string(10'000, 'o'));
        writeFile(made + "/Music/a.flac", "flac");
        makeFolders(made + "/proj/empty");
        if (root == roots.front()) {
            // A disk image (fallocated: its blocks are allocated, not written).
            const int fd = open((root + "/vm.qcow2").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(posix_fallocate(fd, 0, ParallelWalker::kDiskImageMinSize + 4096), 0);
            close(fd);
        }
        const auto run = tolm::engine::testing::survey({root});
        const auto folders = foldersOf(run.root());
        ASSERT_EQ(folders.size(), exists(root + "/lost+found") ? 7u : 6u);
        for (const auto& node : folders) {
            EXPECT_EQ(node->identity(), identityAt(node->path())) << node->path();
            // bindfs gives neither a birth time nor a generation.
            EXPECT_EQ(node->incarnation.hasChange, root == fuse) << node->path();
        }
        ASSERT_EQ(run.insights().topFiles.size(), root == roots.front() ? 4u : 3u);
        for (const LargeFile& file : run.insights().topFiles) {
            EXPECT_EQ(file.identity, identityAt(file.path)) << file.path;
            EXPECT_EQ(file.identity.incarnation.hasChange, root == fuse) << file.path;
        }
        ASSERT_EQ(run.insights().diskImages.size(), root == roots.front() ? 1u : 0u);
        for (const LargeFile& file : run.insights().diskImages)
            EXPECT_EQ(file.identity, identityAt(file.path)) << file.path;

        const auto build = tolm::engine::testing::child(run.root()->children[0], "proj/build");
        ASSERT_TRUE(build);
        RemovalRules rules;
        rules.scanRoots = {root};
        rules.anchors = {anchorNow(root)};
        const RemovalOutcome outcome = removeItem(build->listed(), RemovalMode::permanent, rules);
        EXPECT_TRUE(outcome.removed()) << outcome.message;
        EXPECT_FALSE(exists(root + "/proj/build"));
    }
}

// A survey holds one node per folder: the identity's parts are packed so
// that a node, with its shared-pointer block, stays a 160-byte allocation.
TEST(ItemIdentity, AFolderNodeStaysItsSize) {
#if defined(__GLIBCXX__) && defined(__x86_64__)
    EXPECT_LE(sizeof(FSNode), 136u);
#else
    GTEST_SKIP() << "the figure is libstdc++'s on x86-64";
#endif
}
