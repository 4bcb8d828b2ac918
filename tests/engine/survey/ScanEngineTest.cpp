#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include "engine/common/Descriptor.h"
#include "engine/removal/StagedRemoval.h"
#include "support/OverLongChain.h"
#include "support/SurveyHarness.h"
#include "support/TempTree.h"
#include "support/TestMount.h"

namespace tolm::engine {
namespace {

using test::OverLongChain;
using test::TempTree;
using test::TestMount;
using testing::child;
using testing::survey;

template <typename T>
bool holds(const ScanUpdate& u) {
    return std::holds_alternative<T>(u.value);
}

TEST(ScanEngineTest, EmptyRootListGivesEmptyResults) {
    const auto run = survey({});
    ASSERT_EQ(run.updates.size(), 2u);
    EXPECT_TRUE(holds<ScanUpdate::Insights>(run.updates[0]));
    EXPECT_TRUE(holds<ScanUpdate::Finished>(run.updates[1]));
    EXPECT_TRUE(run.insights().topFiles.empty());
    EXPECT_TRUE(run.insights().typeTotals.empty());
    EXPECT_TRUE(run.insights().diskImages.empty());
    EXPECT_TRUE(run.root()->children.empty());
    EXPECT_EQ(run.root()->size, 0);
    EXPECT_EQ(run.root()->name, "");
    EXPECT_EQ(run.stats().filesScanned, 0);
    EXPECT_EQ(run.stats().dirsScanned, 0);
    EXPECT_EQ(run.stats().blockedPaths, 0);
    EXPECT_TRUE(run.stats().roots.empty());
    EXPECT_FALSE(run.stats().wasCancelled);
}

TEST(ScanEngineTest, MissingRootIsLeftOutButListed) {
    TempTree tree;
    const std::string missing = tree.path("nowhere");
    const auto run = survey({missing});
    EXPECT_TRUE(run.all<ScanUpdate::Blocked>().empty());
    EXPECT_TRUE(run.root()->children.empty());
    EXPECT_EQ(run.stats().roots, std::vector<std::string>{missing});
    EXPECT_EQ(run.stats().blockedPaths, 0);
}

TEST(ScanEngineTest, UnreadableRootsAreBlockedFolders) {
    // Running as root, only things that are not folders cannot be listed:
    // a FIFO (which must not hang the walk) and a plain file.
    TempTree tree;
    tree.file("readable/a.txt", 5000);
    tree.fifo("pipe");
    tree.file("plain.txt", 10);
    const auto run = survey({tree.path("readable/"), tree.path("pipe"), tree.path("plain.txt")});

    ASSERT_EQ(run.updates.size(), 3u);
    ASSERT_TRUE(holds<ScanUpdate::Blocked>(run.updates[0]));
    EXPECT_EQ(std::get<ScanUpdate::Blocked>(run.updates[0].value).count, 2);
    EXPECT_TRUE(holds<ScanUpdate::Insights>(run.updates[1]));
    EXPECT_TRUE(holds<ScanUpdate::Finished>(run.updates[2]));

    const auto& root = run.root();
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[0]->name, tree.path("readable"));  // trailing slash dropped
    EXPECT_EQ(root->children[1]->name, tree.path("pipe"));
    EXPECT_EQ(root->children[1]->size, 0);
    EXPECT_EQ(root->children[2]->size, 0);
    EXPECT_EQ(run.stats().blockedPaths, 2);
    EXPECT_EQ(run.stats().dirsScanned, 1);
    EXPECT_EQ(run.stats().filesScanned, 1);
    EXPECT_EQ(run.stats().totalBytes, tree.allocated("readable/a.txt"));
    EXPECT_EQ(run.stats().roots[0], tree.path("readable"));
}

TEST(ScanEngineTest, AFolderWhosePathIsTooLongIsBlocked) {
    TempTree tree;
    tree.file("keep.txt", 100);
    OverLongChain chain(tree.path());
    const auto run = survey({tree.path()});
    EXPECT_EQ(run.stats().blockedPaths, 1);
    ASSERT_EQ(run.all<ScanUpdate::Blocked>().size(), 1u);
    EXPECT_EQ(run.all<ScanUpdate::Blocked>()[0]->count, 1);
    // Every folder of the chain got its node; the last one could not be read.
    EXPECT_EQ(run.stats().dirsScanned, chain.depth());  // the root plus all but the last
    EXPECT_EQ(run.stats().filesScanned, 1);
}

TEST(ScanEngineTest, HardLinksAcrossFoldersAreCountedOnce) {
    TempTree tree;
    tree.file("a/movie.mp4", 1'000'000);
    tree.hardLink("a/movie.mp4", "b/movie-link.mp4");
    tree.file("b/other.txt", 3000);
    const std::int64_t movie = tree.allocated("a/movie.mp4");
    const std::int64_t other = tree.allocated("b/other.txt");

    const auto run = survey({tree.path()});
    EXPECT_EQ(run.stats().totalBytes, movie + other);
    EXPECT_EQ(run.stats().filesScanned, 3);
    EXPECT_EQ(run.stats().dirsScanned, 3);

    const auto top = run.root()->children.at(0);
    const auto a = child(top, "a");
    const auto b = child(top, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->fileCount, 1);
    EXPECT_EQ(b->fileCount, 2);
    // Exactly one folder holds the shared bytes.
    const bool inA = a->ownFileBytes == movie;
    const bool inB = b->ownFileBytes == movie + other;
    EXPECT_NE(inA, inB);
    EXPECT_EQ(a->ownFileBytes + b->ownFileBytes, movie + other);
    EXPECT_EQ(top->size, movie + other);

    const auto video = tallyOf(run.insights().typeTotals, FileType::video);
    EXPECT_EQ(video.count, 2);
    EXPECT_EQ(video.bytes, movie);
    // The file is listed once among the largest files.
    int listed = 0;
    for (const auto& f : run.insights().topFiles) listed += f.type == FileType::video;
    EXPECT_EQ(listed, 1);
}

TEST(ScanEngineTest, TreeShapeSizesAndTypes) {
    TempTree tree;
    tree.file("Photos/IMG_0001.HEIC", 20000);
    tree.file("Photos/empty.jpg", 0);
    tree.file("Music/song.flac", 9000);
    tree.file("Music/deep/er/.hidden", 10);
    tree.file("top.bin", 4000);
    tree.symlink("Photos", "link-to-photos");
    tree.fifo("pipe");

    const auto run = survey({tree.path()});
    const auto& root = run.root();
    ASSERT_EQ(root->children.size(), 1u);
    const auto top = root->children[0];
    EXPECT_EQ(top->name, tree.path());
    EXPECT_EQ(top->path(), tree.path());
    EXPECT_EQ(top->parent.lock(), root);
    EXPECT_EQ(top->children.size(), 2u);  // the link to a folder is a file entry
    EXPECT_EQ(top->fileCount, 3);         // top.bin, link, pipe

    struct stat st;
    ASSERT_EQ(::stat(tree.path().c_str(), &st), 0);
    EXPECT_EQ(top->lastModified, timePointFrom(st.st_mtim.tv_sec));

    const auto deep = child(top, "Music/deep/er");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->path(), tree.path("Music/deep/er"));
    EXPECT_EQ(deep->fileCount, 1);
    ASSERT_EQ(::stat(tree.path("Music/deep").c_str(), &st), 0);
    EXPECT_EQ(child(top, "Music/deep")->lastModified, timePointFrom(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));

    // Sizes roll up: each node is its own bytes plus its children's.
    EXPECT_EQ(root->size, top->size);
    EXPECT_EQ(top->size, top->ownFileBytes + child(top, "Photos")->size + child(top, "Music")->size);
    EXPECT_EQ(run.stats().totalBytes, root->size);
    EXPECT_EQ(run.stats().dirsScanned, 5);
    EXPECT_EQ(run.stats().filesScanned, 7);

    // A zero-byte file counts as a file of its type and is never a top file.
    const auto image = tallyOf(run.insights().typeTotals, FileType::image);
    EXPECT_EQ(image.count, 2);
    EXPECT_EQ(image.bytes, tree.allocated("Photos/IMG_0001.HEIC"));
    for (const auto& f : run.insights().topFiles) {
        EXPECT_GE(f.size, 1);
        EXPECT_NE(f.path, tree.path("Photos/empty.jpg"));
    }
    ASSERT_FALSE(run.insights().topFiles.empty());
    EXPECT_EQ(run.insights().topFiles[0].path, tree.path("Photos/IMG_0001.HEIC"));
    for (std::size_t i = 1; i < run.insights().topFiles.size(); ++i) {
        EXPECT_GE(run.insights().topFiles[i - 1].size, run.insights().topFiles[i].size);
    }
}

// A VM disk counts as a disk image in the type totals, as in the list. A
// .raw file counts as a picture (a camera's RAW photo), and a large one is
// listed among the disk images as well.
TEST(ScanEngineTest, DiskImagesAreTypedAndListedByOneExtensionSet) {
    TempTree tree;
    auto preallocate = [&](const std::string& name, off_t bytes) {
        const int fd = ::open(tree.path(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::posix_fallocate(fd, 0, bytes), 0);
        ::close(fd);
    };
    preallocate("disk.raw", 60'000'000);
    preallocate("Win.vmdk", 60'000'000);
    preallocate("small.iso", 40'000'000);
    preallocate("huge.zip", 70'000'000);
    preallocate("P1000123.RAW", 2'000'000);

    const auto run = survey({tree.path()});
    const auto& images = run.insights().diskImages;
    ASSERT_EQ(images.size(), 2u);
    std::set<std::string> listed;
    for (const auto& image : images) {
        EXPECT_EQ(image.type, FileType::diskImage);
        listed.insert(image.path);
    }
    EXPECT_EQ(listed, (std::set<std::string>{tree.path("disk.raw"), tree.path("Win.vmdk")}));
    EXPECT_EQ(tallyOf(run.insights().typeTotals, FileType::image).count, 2);  // both .raw files
    EXPECT_EQ(tallyOf(run.insights().typeTotals, FileType::other).count, 0);
    EXPECT_EQ(tallyOf(run.insights().typeTotals, FileType::diskImage).count, 2);  // Win.vmdk, and small.iso too
    EXPECT_EQ(run.insights().topFiles.front().path, tree.path("huge.zip"));
}

// The tree's top folders, named by their roots' paths.
std::vector<std::string> walkedRoots(const testing::SurveyRun& run) {
    std::vector<std::string> names;
    for (const auto& node : run.root()->children) names.push_back(node->name);
    return names;
}

// A folder named by two roots, or lying inside another root, is walked once,
// under the outermost root: its files would otherwise be counted twice. The
// statistics still list every root given.
TEST(ScanEngineTest, NestedAndRepeatedRootsAreWalkedOnce) {
    TempTree tree;
    tree.file("home/inner/a.txt", 8000);
    tree.file("home/b.txt", 8000);
    tree.file("elsewhere/c.txt", 8000);
    tree.symlink(tree.path("home"), "homeLink");
    const std::int64_t home = tree.allocated("home/inner/a.txt") + tree.allocated("home/b.txt");
    const std::int64_t elsewhere = tree.allocated("elsewhere/c.txt");
    struct Case {
        std::vector<std::string> roots;
        std::vector<std::string> walked;
        std::int64_t bytes;
    };
    const std::vector<Case> cases{
        {{tree.path("home"), tree.path("home/inner")}, {tree.path("home")}, home},
        {{tree.path("home/inner"), tree.path("home")}, {tree.path("home")}, home},
        {{tree.path("home"), tree.path("home")}, {tree.path("home")}, home},
        {{tree.path("homeLink"), tree.path("home/")}, {tree.path("homeLink")}, home},
        {{tree.path("homeLink/inner"), tree.path("elsewhere"), tree.path("home")},
         {tree.path("elsewhere"), tree.path("home")},
         home + elsewhere},
    };
    for (const Case& c : cases) {
        const auto run = survey(c.roots);
        EXPECT_EQ(walkedRoots(run), c.walked) << c.roots.front();
        EXPECT_EQ(run.stats().totalBytes, c.bytes) << c.roots.front();
        EXPECT_EQ(run.stats().filesScanned, c.walked.size() == 1 ? 2 : 3) << c.roots.front();
        EXPECT_EQ(run.stats().roots.size(), c.roots.size()) << c.roots.front();
        EXPECT_EQ(run.insights().topFiles.size(), c.walked.size() == 1 ? 2u : 3u) << c.roots.front();
    }
}

// A bind mount of a root is the same folder under another path: walked once,
// and so is a folder inside it.
TEST(ScanEngineTest, ABindMountOfARootIsWalkedOnce) {
    TempTree tree;
    tree.file("home/proj/a.txt", 8000);
    tree.dir("mnt/home");
    const auto bind = TestMount::bind(tree.path("home"), tree.path("mnt/home"));
    if (!bind.mounted()) GTEST_SKIP() << bind.skipReason();
    const std::int64_t bytes = tree.allocated("home/proj/a.txt");
    struct Case {
        std::vector<std::string> roots;
        std::string walked;
    };
    const std::vector<Case> cases{
        {{tree.path("home"), tree.path("mnt/home")}, tree.path("home")},
        {{tree.path("mnt/home"), tree.path("home")}, tree.path("mnt/home")},
        {{tree.path("mnt/home/proj"), tree.path("home")}, tree.path("home")},
        {{tree.path("home/proj"), tree.path("mnt/home")}, tree.path("mnt/home")},
        {{tree.path("home/proj"), tree.path("mnt/home/proj")}, tree.path("home/proj")},
    };
    for (const Case& c : cases) {
        const auto run = survey(c.roots);
        EXPECT_EQ(walkedRoots(run), std::vector<std::string>{c.walked}) << c.roots.front();
        EXPECT_EQ(run.stats().totalBytes, bytes) << c.roots.front();
        EXPECT_EQ(run.stats().filesScanned, 1) << c.roots.front();
    }
}

// A survey that spans a suspend took that long for the user: its duration is
// read on the clock that keeps counting while the machine sleeps. A time
// namespace whose boot clock runs far ahead of the monotonic clock stands in
// for a machine that has slept; only a process started inside it sees the
// offset, hence the two forks.
TEST(ScanEngineTest, TheDurationClockCountsTheTimeTheMachineSlept) {
    enum : int { kPassed = 0, kFailed = 1, kNoNamespace = 2 };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWTIME) != 0) ::_exit(kNoNamespace);
        const int offsets = ::open("/proc/self/timens_offsets", O_WRONLY | O_CLOEXEC);
        const char slept[] = "boottime 100000 0\n";
        if (offsets < 0 || ::write(offsets, slept, sizeof slept - 1) != static_cast<ssize_t>(sizeof slept - 1))
            ::_exit(kNoNamespace);
        ::close(offsets);
        const pid_t inside = ::fork();
        if (inside < 0) ::_exit(kNoNamespace);
        if (inside == 0) {
            const auto boot = [] {
                timespec now{};
                ::clock_gettime(CLOCK_BOOTTIME, &now);
                return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
            };
            const std::int64_t before = boot();
            const std::int64_t read = ScanEngine::clockNanoseconds();
            const std::int64_t after = boot();
            ::_exit(before <= read && read <= after ? kPassed : kFailed);
        }
        int status = 0;
        if (::waitpid(inside, &status, 0) != inside || !WIFEXITED(status)) ::_exit(kFailed);
        ::_exit(WEXITSTATUS(status));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no time namespace (needs root and Linux 5.6)";
    EXPECT_EQ(WEXITSTATUS(status), kPassed) << "the survey's clock stops while the machine sleeps";
}

TEST(ScanEngineTest, NonUtf8NamesAreReadNotBlocked) {
    TempTree tree;
    const std::string folder = "caf\xe9-\xff";
    tree.file(folder + "/n\xe4me.txt", 6000);
    tree.file(folder + "/sub\x80/x", 1);
    const auto run = survey({tree.path()});
    EXPECT_EQ(run.stats().blockedPaths, 0);
    EXPECT_EQ(run.stats().dirsScanned, 3);
    const auto node = child(run.root()->children[0], folder);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->fileCount, 1);
    EXPECT_EQ(node->path(), tree.path(folder));
    ASSERT_TRUE(child(node, "sub\x80"));
    EXPECT_EQ(run.insights().topFiles.at(0).path, tree.path(folder + "/n\xe4me.txt"));
}

// A folder like /dev: device nodes, a FIFO, a socket and links beside
// folders that hold other file systems (/dev/shm, /dev/mqueue). Every entry
// on the root's own device counts once as a file; the mounted folders and
// what they hold count nothing and leave no node.
TEST(ScanEngineTest, AMountPointInsideARootContributesNothing) {
    TempTree tree;
    const std::string refused = tree.nullDevice("dev/null");
    if (!refused.empty()) GTEST_SKIP() << "no device node: " << refused;
    tree.fifo("dev/initctl");
    tree.socket("dev/log");
    tree.symlink("null", "dev/stdnull");
    tree.symlink("../../null", "dev/disk/by-id/nothing");
    tree.file("dev/mapper/control", 10);
    tree.dir("dev/shm");
    tree.dir("dev/mqueue");
    const TestMount shm = TestMount::tmpfs(tree.path("dev/shm"));
    if (!shm.mounted()) GTEST_SKIP() << shm.skipReason();
    const TestMount mqueue = TestMount::tmpfs(tree.path("dev/mqueue"));
    if (!mqueue.mounted()) GTEST_SKIP() << mqueue.skipReason();
    tree.file("dev/shm/segment", 100'000);
    tree.file("dev/shm/inner/more", 10);
    tree.fifo("dev/mqueue/queue");

    const auto run = survey({tree.path("dev")});
    // dev, dev/disk, dev/disk/by-id and dev/mapper.
    EXPECT_EQ(run.stats().dirsScanned, 4);
    // The device node, the FIFO, the socket, both links and the plain file.
    const char* files[] = {"dev/null",          "dev/initctl", "dev/log", "dev/stdnull", "dev/disk/by-id/nothing",
                           "dev/mapper/control"};
    EXPECT_EQ(run.stats().filesScanned, 6);
    std::int64_t bytes = 0;
    for (const char* file : files) bytes += tree.allocated(file);
    EXPECT_EQ(run.stats().totalBytes, bytes);
    EXPECT_EQ(run.stats().blockedPaths, 0);
    const auto top = run.root()->children.at(0);
    EXPECT_TRUE(child(top, "disk"));
    EXPECT_TRUE(child(top, "mapper"));
    for (const char* name : {"shm", "mqueue"}) EXPECT_FALSE(child(top, name)) << name;
}

// What this process is deleting for good right now (under a staged name of
// its own, its StagingRecord alive) is on its way out: a survey leaves it
// out, so nothing of it stays in the figures under a name the deletion's
// end does not look for. What another process stages, what a deletion of
// this process left when it ended, and an item elsewhere that merely
// carries the name of one under way (planted: another item) are walked and
// counted.
TEST(ScanEngineTest, WhatThisProcessIsDeletingIsLeftOut) {
    TempTree tree;
    const std::string folder = stagedNameFor("node_modules");
    const std::string file = stagedNameFor("disk.iso");
    const std::string ended = stagedNameFor("build");
    const std::string another = std::string(kStagedNamePrefix) + "4242-0-1-cache";
    tree.file(folder + "/a.js", 4000);
    tree.file(folder + "/deep/b.js", 4000);
    tree.file(file, 4000);
    tree.file(ended + "/c.js", 4000);
    tree.file(another + "/d.js", 4000);
    tree.file("kept.js", 4000);
    tree.file("planted/" + folder + "/e.js", 4000);
    tree.file("planted/" + file, 4000);
    const Descriptor parent(::open(tree.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(parent.valid());
    const StagingRecord deletingFolder(parent.get(), tree.path(), folder, "node_modules",
                                       identityAt(parent.get(), folder.c_str()));
    const StagingRecord deletingFile(parent.get(), tree.path(), file, "disk.iso",
                                     identityAt(parent.get(), file.c_str()));

    const auto run = survey({tree.path()});
    const auto top = run.root()->children.at(0);
    EXPECT_FALSE(child(top, folder));
    EXPECT_TRUE(child(top, ended));
    EXPECT_TRUE(child(top, another));
    const auto planted = child(top, "planted");
    ASSERT_TRUE(planted);
    EXPECT_TRUE(child(planted, folder));
    EXPECT_EQ(run.stats().filesScanned, 5);
    EXPECT_EQ(run.stats().totalBytes, tree.allocated(ended + "/c.js") + tree.allocated(another + "/d.js") +
                                          tree.allocated("kept.js") + tree.allocated("planted/" + folder + "/e.js") +
                                          tree.allocated("planted/" + file));
    EXPECT_EQ(tallyOf(run.insights().typeTotals, FileType::other).count, 4);
    EXPECT_EQ(tallyOf(run.insights().typeTotals, FileType::diskImage).count, 1);
}

TEST(ScanEngineTest, RootsThatAreNotFoldersAreSaid) {
    TempTree tree;
    tree.file("plain.txt", 10);
    tree.file("readable/a.txt", 10);
    tree.fifo("pipe");
    const std::string missing = tree.path("nowhere");
    const auto run = survey({tree.path("plain.txt/"), missing, tree.path("readable"), tree.path("pipe")});
    const std::vector<UnusableRoot> expected{
        {tree.path("plain.txt"), UnusableRoot::Reason::notFolder},
        {missing, UnusableRoot::Reason::missing},
        {tree.path("pipe"), UnusableRoot::Reason::notFolder},
    };
    EXPECT_EQ(run.stats().unusableRoots, expected);
    EXPECT_EQ(describe(expected[0]), tree.path("plain.txt") + " is not a folder.");
    EXPECT_EQ(describe(expected[1]), missing + " is missing.");
    EXPECT_EQ(describe(UnusableRoot{"/x", UnusableRoot::Reason::unreachable}), "/x can't be reached.");
    // The missing root is left out; the others stay in the tree as before.
    EXPECT_EQ(run.root()->children.size(), 3u);
}

}  // namespace
}  // namespace tolm::engine
