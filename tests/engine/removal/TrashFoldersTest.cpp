#include "engine/removal/TrashFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/removal/Trash.h"
#include "support/EnvOverride.h"
#include "support/ReclaimFixtures.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

bool isTrash(const TrashFolders& trash, const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && trash.isTrash(st.st_dev, st.st_ino);
}

std::vector<std::string> pathsOf(const TrashFolders& trash) {
    std::vector<std::string> paths;
    for (const TrashFolders::Folder& folder : trash.folders()) paths.push_back(folder.path);
    return paths;
}

}  // namespace

// The home trash and the trashes at the top of a scan root's drive are the
// Trash's, by identity; folders only named like them, on that drive or
// anywhere else, are not.
TEST(TrashFolders, TheHomeTrashAndTheTrashesAtTheTopOfAScanRootsDrive) {
    Scratch scratch;
    const std::string drive = scratch / "drive";
    makeFolders(drive);
    const TestMount mount = TestMount::ext4(scratch / "drive.img", drive);
    if (!mount.mounted()) GTEST_SKIP() << "needs a loop-mounted ext4 volume: " << mount.skipReason();
    EnvOverride data("XDG_DATA_HOME", scratch / "data");
    const std::string uid = std::to_string(::getuid());
    const struct {
        std::string path;
        bool trash;
    } cases[] = {
        {scratch / "data/Trash", true},        {drive + "/.Trash-" + uid, true},
        {drive + "/.Trash/" + uid, true},      {drive + "/.Trash", false},  // holds every user's trash
        {drive + "/.Trash-4242", false},                                    // someone else's
        {drive + "/sub/.Trash-" + uid, false}, {drive + "/sub/.Trash/" + uid, false},
        {drive + "/sub/.Trash", false},        {scratch / "data/copy/Trash", false},
        {scratch / ".Trash-" + uid, false},
    };
    for (const auto& c : cases) makeFolders(c.path + "/files");
    ASSERT_EQ(::chmod((drive + "/.Trash").c_str(), 01777), 0);
    ASSERT_EQ(::chmod((drive + "/sub/.Trash").c_str(), 01777), 0);

    const TrashFolders trash = TrashFolders::find({drive + "/sub", scratch.path(), drive});
    for (const auto& c : cases) EXPECT_EQ(isTrash(trash, c.path), c.trash) << c.path;
    // Each once, the home trash first.
    EXPECT_EQ(pathsOf(trash),
              (std::vector<std::string>{scratch / "data/Trash", drive + "/.Trash-" + uid, drive + "/.Trash/" + uid}));
    // Without scan roots, the home trash alone.
    EXPECT_EQ(pathsOf(TrashFolders::find({})), std::vector<std::string>{scratch / "data/Trash"});
}

// A drive's trash counts only as a move to the Trash would use it: a real
// folder of this user's (a shared .Trash with its sticky bit), on a drive
// the home folder does not lie on.
TEST(TrashFolders, ADrivesTrashCountsOnlyAsAMoveToTheTrashWouldUseIt) {
    const std::string uid = std::to_string(::getuid());
    const std::string own = "/.Trash-" + uid;
    const std::string shared = "/.Trash/" + uid;
    const struct {
        const char* name;
        std::string trash;    // below the drive's top
        mode_t sharedMode;    // of .Trash, when used
        uid_t owner;          // of the trash folder
        bool homeOnTheDrive;  // the home folder lies on the drive
        bool link;            // the trash is a link to a folder elsewhere
        bool counts;
    } cases[] = {
        {"this user's folder", own, 0, ::getuid(), false, false, true},
        {"a shared .Trash with its sticky bit", shared, 01777, ::getuid(), false, false, true},
        {"a shared .Trash without it", shared, 0777, ::getuid(), false, false, false},
        {"someone else's folder", own, 0, ::getuid() + 4242, false, false, false},
        {"a link to a folder", own, 0, ::getuid(), false, true, false},
        {"on the home folder's drive", own, 0, ::getuid(), true, false, false},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        const std::string drive = scratch / ("drive-" + std::to_string(run++));
        makeFolders(drive);
        const TestMount mount = TestMount::tmpfs(drive);
        if (!mount.mounted()) GTEST_SKIP() << "needs a tmpfs: " << mount.skipReason();
        EnvOverride home("HOME", c.homeOnTheDrive ? drive + "/home" : scratch / "home");
        EnvOverride data("XDG_DATA_HOME", scratch / "data");
        makeFolders(drive + "/home");
        makeFolders(drive + "/photos");
        if (c.link) {
            makeFolders(scratch / "elsewhere/files");
            ASSERT_EQ(::symlink((scratch / "elsewhere").c_str(), (drive + c.trash).c_str()), 0);
        } else {
            makeFolders(drive + c.trash + "/files");
            ASSERT_EQ(::chown((drive + c.trash).c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        }
        if (c.sharedMode != 0) ASSERT_EQ(::chmod((drive + "/.Trash").c_str(), c.sharedMode), 0);

        const TrashFolders trash = TrashFolders::find({drive + "/photos"});
        EXPECT_EQ(trash.folders().size(), c.counts ? 2u : 1u);
        EXPECT_EQ(isTrash(trash, drive + c.trash), c.counts);
    }
}
