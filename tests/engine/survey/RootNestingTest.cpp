#include <gtest/gtest.h>

#include "engine/survey/RootNesting.h"
#include "support/TempTree.h"
#include "support/TestMount.h"

namespace tolm::engine {
namespace {

// Chains written by hand: (device, inode) pairs, the folder first. Device 1
// holds "/" (inode 2), /home (3), /home/ann (4), /home/ann/proj (5) and /mnt
// (6); device 2 is a drive mounted at /home/ann/usb (its root inode 2).
const FileID kSlash{1, 2};
const FileID kHome{1, 3};
const FileID kAnn{1, 4};
const FileID kProj{1, 5};
const FileID kMnt{1, 6};
const FileID kUsb{2, 2};
const FileID kUsbDocs{2, 7};

const std::vector<FileID> kAnnChain{kAnn, kHome, kSlash};
const std::vector<FileID> kProjChain{kProj, kAnn, kHome, kSlash};
// /mnt/ann, a bind mount of /home/ann: the same folder, climbing to /mnt.
const std::vector<FileID> kBoundAnnChain{kAnn, kMnt, kSlash};
// /mnt/ann/proj: inside the bind mount, so inside the home folder too.
const std::vector<FileID> kBoundProjChain{kProj, kAnn, kMnt, kSlash};
const std::vector<FileID> kUsbChain{kUsb, kAnn, kHome, kSlash};
const std::vector<FileID> kUsbDocsChain{kUsbDocs, kUsb, kAnn, kHome, kSlash};
const std::vector<FileID> kSlashChain{kSlash};

TEST(RootNesting, ComparesFoldersByIdentity) {
    struct Case {
        const char* what;
        std::vector<FileID> first;
        std::vector<FileID> second;
        RootNesting nesting;
    };
    const std::vector<Case> cases{
        {"one folder", kAnnChain, kAnnChain, RootNesting::same},
        {"a bind mount of it", kBoundAnnChain, kAnnChain, RootNesting::same},
        {"a folder inside", kProjChain, kAnnChain, RootNesting::inside},
        {"the folder holding it", kAnnChain, kProjChain, RootNesting::holds},
        {"a folder inside a bind mount", kBoundProjChain, kAnnChain, RootNesting::inside},
        {"a bind mount holding it", kBoundAnnChain, kProjChain, RootNesting::holds},
        {"a sibling", kProjChain, {kMnt, kSlash}, RootNesting::apart},
        {"another device below", kUsbChain, kAnnChain, RootNesting::apart},
        {"deeper on another device", kUsbDocsChain, kAnnChain, RootNesting::apart},
        {"inside on its own device", kUsbDocsChain, kUsbChain, RootNesting::inside},
        {"/ holds what lies on its device", kSlashChain, kProjChain, RootNesting::holds},
        {"unopened", {}, kAnnChain, RootNesting::apart},
        {"both unopened", {}, {}, RootNesting::apart},
    };
    for (const Case& c : cases) EXPECT_EQ(rootNesting(c.first, c.second), c.nesting) << c.what;
}

TEST(RootNesting, KeepsTheOutermostRootsInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<std::vector<FileID>> chains;
        std::vector<bool> kept;
    };
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"a folder inside, after", {kAnnChain, kProjChain}, {true, false}},
        {"a folder inside, before", {kProjChain, kAnnChain}, {false, true}},
        {"one folder twice: the first", {kAnnChain, kAnnChain}, {true, false}},
        {"a bind mount after", {kAnnChain, kBoundAnnChain}, {true, false}},
        {"a bind mount before", {kBoundAnnChain, kAnnChain}, {true, false}},
        {"home, a folder inside, and another inside a bind mount",
         {kAnnChain, kProjChain, kBoundProjChain},
         {true, false, false}},
        // The bind mount's path does not show that /home holds it; the home
        // folder's own path does.
        {"a bind mount, the folder itself, and the folder holding it",
         {kBoundAnnChain, kAnnChain, {kHome, kSlash}},
         {false, false, true}},
        {"another device stays", {kAnnChain, kUsbChain}, {true, true}},
        {"unopened roots stay", {kAnnChain, {}, {}}, {true, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(outermostRoots(c.chains), c.kept) << c.what;
}

// The chain is read from the file system: links followed, ".." climbed.
TEST(RootNesting, ReadsTheChainFromTheFolder) {
    test::TempTree tree;
    tree.dir("home/proj");
    tree.file("plain.txt", 1);
    tree.symlink(tree.path("home"), "homeLink");
    const std::vector<FileID> home = folderChain(tree.path("home"));
    ASSERT_GE(home.size(), 2u);
    EXPECT_EQ(folderChain(tree.path("homeLink")), home);
    EXPECT_EQ(rootNesting(folderChain(tree.path("homeLink/proj")), home), RootNesting::inside);
    EXPECT_EQ(rootNesting(folderChain(tree.path("")), home), RootNesting::holds);
    EXPECT_TRUE(folderChain(tree.path("plain.txt")).empty());
    EXPECT_TRUE(folderChain(tree.path("nowhere")).empty());
}

// A folder inside the home, bind-mounted elsewhere (/mnt/proj showing
// ~/proj): its ".." climbs to /mnt, but the mount table says it lies in the
// home, so it is inside the home root.
TEST(RootNesting, ABindMountOfASubfolderPlacedElsewhereLiesInsideItsRealFolder) {
    test::TempTree tree;
    tree.dir("home/proj");
    tree.dir("mnt/proj");
    const auto bind = test::TestMount::bind(tree.path("home/proj"), tree.path("mnt/proj"));
    if (!bind.mounted()) GTEST_SKIP() << bind.skipReason();
    const std::vector<FileID> home = folderChain(tree.path("home"));
    EXPECT_EQ(rootNesting(folderChain(tree.path("mnt/proj")), home), RootNesting::inside);
    EXPECT_EQ(rootNesting(folderChain(tree.path("mnt/proj")), folderChain(tree.path("home/proj"))), RootNesting::same);
    EXPECT_EQ(rootNesting(folderChain(tree.path("mnt")), home), RootNesting::apart);
}

}  // namespace
}  // namespace tolm::engine
