/*
 * Checks readDirectory, which returns an optional list of DirEntry, and DirectoryReader, whose
 * read() fills entries() with DirEntryView records and can be reused from folder to folder. Trees
 * are built with TempTree, and each entry's fields are checked against lstat of the same path.
 * Further tests cover names that are not valid text, a folder too wide for one batch, failing
 * paths, a symlink given as the path, and the option to take folder entries from the listing
 * alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/common/DirectoryReader.h"
#include "support/TempTree.h"

namespace tolm::engine {
namespace {

using test::TempTree;

// Keys the entries by name so checks do not depend on listing order; a folder cannot list one name
// twice, so emplace drops nothing.
std::map<std::string, DirEntry> byName(const std::vector<DirEntry>& entries) {
    std::map<std::string, DirEntry> map;
    for (const DirEntry& e : entries) map.emplace(e.name, e);
    return map;
}

TEST(DirectoryReaderTest, EmptyFolderIsAnEmptyListNotAFailure) {
    TempTree tree;
    auto entries = readDirectory(tree.path());
    // An empty optional means failure; here it must be present and hold no entries.
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->empty());
}

TEST(DirectoryReaderTest, ListsEveryEntryWithItsAttributes) {
    TempTree tree;
    tree.file("a.txt", 10000);
    tree.file("zero");
    tree.dir("sub");
    tree.symlink("sub", "link-to-sub");
    tree.fifo("pipe");
    // The hard link gives a.txt a link count of 2 and puts a second name for it in sub.
    tree.hardLink("a.txt", "sub/a-again.txt");

    auto entries = readDirectory(tree.path());
    ASSERT_TRUE(entries);
    auto map = byName(*entries);
    // Five entries were made at the top (a.txt, zero, sub, link-to-sub, pipe), so "." and ".."
    // must not be listed.
    ASSERT_EQ(map.size(), 5u);

    struct stat st;
    ASSERT_EQ(::lstat(tree.path("a.txt").c_str(), &st), 0);
    const DirEntry& a = map.at("a.txt");
    EXPECT_EQ(a.objType, kObjTypeRegular);
    EXPECT_EQ(a.fileID, st.st_ino);
    EXPECT_EQ(a.deviceID, st.st_dev);
    EXPECT_EQ(a.linkCount, 2u);
    // allocSize is st_blocks in 512-byte units, so 8 blocks give 4096 bytes.
    EXPECT_EQ(a.allocSize, static_cast<std::uint64_t>(st.st_blocks) * 512);
    EXPECT_GT(a.allocSize, 0u);
    EXPECT_EQ(a.logicalSize, 10000u);
    EXPECT_EQ(a.modTime, timePointFrom(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));

    // A file created with no content has no blocks allocated.
    EXPECT_EQ(map.at("zero").allocSize, 0u);
    EXPECT_TRUE(map.at("sub").isDirectory());
    // A link to a folder is not a folder for the walker.
    EXPECT_EQ(map.at("link-to-sub").objType, kObjTypeSymlink);
    EXPECT_EQ(map.at("pipe").objType, kObjTypeFifo);

    auto sub = readDirectory(tree.path("sub"));
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->size(), 1u);
    // The hard link in sub reports the same inode and device as a.txt.
    EXPECT_EQ((*sub)[0].fileID, a.fileID);
    EXPECT_EQ((*sub)[0].deviceID, a.deviceID);
}

TEST(DirectoryReaderTest, FoldersFromTheListingAreNotExamined) {
    // For a walker that opens every folder anyway: a folder's entry carries
    // its type and inode from the listing; everything else is still examined.
    TempTree tree;
    tree.file("a.txt", 10000);
    tree.dir("sub");
    tree.symlink("sub", "link-to-sub");
    DirectoryReader reader;
    reader.setFoldersFromListing(true);
    ASSERT_TRUE(reader.read(tree.path()));
    std::map<std::string, DirEntryView> map;
    for (const DirEntryView& entry : reader.entries()) map.emplace(std::string(entry.name), entry);
    ASSERT_EQ(map.size(), 3u);

    struct stat st;
    ASSERT_EQ(::lstat(tree.path("sub").c_str(), &st), 0);
    const DirEntryView& sub = map.at("sub");
    EXPECT_TRUE(sub.isDirectory());
    EXPECT_EQ(sub.fileID, st.st_ino);
    // With folders taken from the listing, deviceID stays 0 and modTime stays the default because
    // nothing was examined for them.
    EXPECT_EQ(sub.deviceID, 0u);
    EXPECT_EQ(sub.modTime, TimePoint{});
    EXPECT_EQ(map.at("link-to-sub").objType, kObjTypeSymlink);
    ASSERT_EQ(::lstat(tree.path("a.txt").c_str(), &st), 0);
    // Entries that are not folders are still examined, so their device and size are filled in.
    EXPECT_EQ(map.at("a.txt").deviceID, st.st_dev);
    EXPECT_EQ(map.at("a.txt").logicalSize, 10000u);
}

TEST(DirectoryReaderTest, RawByteNamesComeBackUnchanged) {
    TempTree tree;
    const std::string name = "bad-\xff\xfe-name";
    tree.file(name, 1);
    tree.dir("dir-\xc3\x28");
    auto entries = readDirectory(tree.path());
    ASSERT_TRUE(entries);
    auto map = byName(*entries);
    EXPECT_TRUE(map.count(name));
    EXPECT_TRUE(map.count("dir-\xc3\x28"));
}

TEST(DirectoryReaderTest, ManyEntriesSpanSeveralBuffers) {
    TempTree tree;
    // 255-byte names: 3,000 of them need more than one 256 KiB getdents batch.
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        std::string n = std::to_string(i);
        // Padding each number to 255 bytes with 'n' keeps the names distinct, because the digits
        // lead and never contain 'n'.
        n.resize(255, 'n');
        names.push_back(n);
        tree.file(n);
    }
    DirectoryReader reader;
    ASSERT_TRUE(reader.read(tree.path()));
    std::vector<std::string> got;
    for (const DirEntryView& e : reader.entries()) got.emplace_back(e.name);
    // Both sides are sorted because listing order is not fixed.
    std::sort(got.begin(), got.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(got, names);

    // The blocks a wide folder filled serve the next folders: a small one,
    // then the wide one again, each read whole.
    tree.file("small/only");
    ASSERT_TRUE(reader.read(tree.path("small")));
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries()[0].name, "only");
    // Reading the wide folder again after a one-entry folder must give all 3,000 names and nothing
    // left over from the small read.
    ASSERT_TRUE(reader.read(tree.path()));
    got.clear();
    for (const DirEntryView& e : reader.entries()) {
        if (!e.isDirectory()) got.emplace_back(e.name);
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, names);
}

TEST(DirectoryReaderTest, FailuresGiveNoResult) {
    TempTree tree;
    tree.file("plain", 1);
    tree.fifo("pipe");
    std::string tooLong = tree.path();
    while (tooLong.size() < 5000) tooLong += "/xxxxxxxxxxxxxxxx";

    DirectoryReader reader;
    EXPECT_FALSE(reader.read(tree.path("missing")));
    EXPECT_FALSE(reader.read(tree.path("plain")));
    EXPECT_FALSE(reader.read(tree.path("pipe")));  // must not block
    EXPECT_FALSE(reader.read(tooLong));
    // Failed reads leave no entries behind.
    EXPECT_TRUE(reader.entries().empty());
    EXPECT_FALSE(readDirectory(tree.path("pipe")));
}

TEST(DirectoryReaderTest, FollowsALinkGivenAsThePathItself) {
    TempTree tree;
    tree.file("real/inside", 1);
    tree.symlink(tree.path("real"), "alias");
    // The symlink given as the path is followed, so the target folder's contents are listed.
    auto entries = readDirectory(tree.path("alias"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, "inside");
}

TEST(DirectoryReaderTest, ReaderIsReusedAcrossFolders) {
    TempTree tree;
    tree.file("one/a", 1);
    tree.file("two/b", 1);
    tree.file("two/c", 1);
    DirectoryReader reader;
    ASSERT_TRUE(reader.read(tree.path("two")));
    EXPECT_EQ(reader.entries().size(), 2u);
    // After the two-entry folder, the one-entry folder lists only its own entry.
    ASSERT_TRUE(reader.read(tree.path("one")));
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries()[0].name, "a");
}

}  // namespace
}  // namespace tolm::engine
