#include "engine/removal/MountTable.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ReclaimFixtures.h"

using namespace tolm::engine;

namespace {

// A root file system, a bind mount of a folder of it as a home, a separate
// volume with a space in its name, and a bind mount of a subfolder of that.
constexpr const char* kTable =
    "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "46 22 254:0 /data/u /home/u rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "50 22 8:17 / /media/my\\040disk rw - ext4 /dev/sdb1 rw\n"
    "51 46 8:17 /photos/2024 /home/u/pics rw - ext4 /dev/sdb1 rw\n"
    "not a mount line\n";

}  // namespace

TEST(MountTable, ParsesDevicesRootsAndEscapedMountPoints) {
    const std::vector<MountEntry> table = parseMountInfo(kTable);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[1].device, makedev(254, 0));
    EXPECT_EQ(table[1].root, "/data/u");
    EXPECT_EQ(table[1].mountPoint, "/home/u");
    EXPECT_EQ(table[2].mountPoint, "/media/my disk");
    EXPECT_EQ(table[3].id, 51);
    EXPECT_EQ(table[3].parentId, 46);
}

TEST(MountTable, FindsTheFoldersThatReallyHoldAFolder) {
    const std::vector<MountEntry> table = parseMountInfo(kTable);
    struct Case {
        const char* path;
        std::vector<std::string> holders;
    };
    const Case cases[] = {
        // The bind-mounted home: held by /data and / on the root volume.
        {"/home/u", {"/home/u", "/data/u", "/data", "/"}},
        {"/home/u/docs", {"/home/u/docs", "/data/u/docs", "/data/u", "/data", "/", "/home/u"}},
        // A folder seen through the second bind mount: its real place on the other volume.
        {"/home/u/pics", {"/home/u/pics", "/media/my disk/photos/2024", "/media/my disk/photos", "/media/my disk"}},
        {"/srv", {"/srv", "/"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found = foldersHolding(c.path, table);
        std::vector<std::string> expected = c.holders;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.path;
    }
    EXPECT_TRUE(foldersHolding("/x", {}).empty());
}

// A mount lies inside a folder when it is made on a folder inside it,
// through whichever mount of the folder's file system shows it.
TEST(MountTable, FindsAMountInsideAFolderThroughEveryViewOfIt) {
    const std::vector<MountEntry> table =
        parseMountInfo(std::string(kTable) +
                       "60 22 0:40 / /srv/a\\040b/c rw - tmpfs tmpfs rw\n"  // a tmpfs inside /srv
                       "61 46 0:41 / /home/u/stick rw - tmpfs tmpfs rw\n"   // made through the bind-mounted home
                       "62 50 0:42 / /media/my\\040disk/x/y rw - tmpfs tmpfs rw\n");
    const struct {
        const char* folder;
        const char* mount;
    } cases[] = {
        {"/srv", "/srv/a b/c"},
        {"/srv/a b", "/srv/a b/c"},
        {"/srv/a b/c", ""},  // a mount point holds nothing mounted inside
        {"/", "/home/u"},
        {"/home/u", "/home/u/pics"},
        // The home's real place holds what is mounted through the home.
        {"/data/u", "/home/u/pics"},
        {"/data", "/home/u/pics"},
        // The pictures are shown elsewhere, not mounted inside the disk.
        {"/media/my disk", "/media/my disk/x/y"},
        {"/media/my disk/photos", ""},
        {"/home/u/pics", ""},
        {"/etc", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(firstMountInside(c.folder, table), c.mount) << c.folder;
    EXPECT_EQ(firstMountInside("/x", {}), "");
}

TEST(MountTable, ReadsTheTableOfAProcTree) {
    tolm::test::Scratch proc;
    tolm::test::writeFile(proc / "self/mountinfo", kTable);
    EXPECT_EQ(readMountTable(proc.path()).size(), 4u);
    EXPECT_TRUE(readMountTable(proc / "missing").empty());
}
