// A removal's freed figure counts the item's blocks. Where the file system
// lets files share blocks (a reflinked copy, a snapshot) or stands on one it
// does not show, what comes back may be less, down to nothing: the figure is
// then marked as an upper bound.

#include "engine/removal/SharedBlocks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/removal/ListedItem.h"
#include "engine/removal/SafeRemoval.h"
#include "support/FileCopy.h"
#include "support/ProtectedTargets.h"
#include "support/ReclaimFixtures.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;

// What the table decides is tried on real volumes below (XFS, Btrfs, ext4,
// tmpfs, FUSE). These kinds no test here can mount, and a wrong "cannot
// share" on them would call a freed figure exact that may be far more than
// comes back; a wrong "may share" elsewhere only says "up to".
TEST(SharedBlocks, KindsNoTestMountsMayShare) {
    struct Case {
        const char* name;
        std::uint32_t type;
    };
    const Case cases[] = {
        // A live session's or a container's home: a file of the lower layer
        // gives nothing back.
        {"overlay", OVERLAYFS_SUPER_MAGIC},
        // A network home, often on a server that keeps snapshots. The
        // kernel's SMB client gives either number, by protocol.
        {"nfs", NFS_SUPER_MAGIC},
        {"cifs", CIFS_SUPER_MAGIC},
        {"smb2", SMB2_SUPER_MAGIC},
        // No kernel header names these: the table writes their numbers by hand.
        {"bcachefs", 0xca451a4e},
        {"zfs", 0x2fc12fc1},
    };
    for (const Case& c : cases) EXPECT_TRUE(fileSystemMayShareBlocks(c.type)) << c.name;
}

// The scratch folder's own volume, whatever it is (this runs everywhere):
// an item removed there is marked by what its file system can do.
TEST(SharedBlocks, AnItemIsMarkedByItsOwnVolume) {
    for (const RemovalMode mode : {RemovalMode::trash, RemovalMode::permanent}) {
        SCOPED_TRACE(mode == RemovalMode::trash ? "trash" : "permanent");
        ScratchHome fixture;
        writeFile(fixture.home + "/item/data.bin", std::string(1 << 20, 'd'));
        struct statfs volume;
        ASSERT_EQ(statfs(fixture.home.c_str(), &volume), 0);
        const bool mayShare = fileSystemMayShareBlocks(static_cast<std::uint32_t>(volume.f_type));
        RemovalRules rules;
        rules.home = fixture.home;
        const RemovalOutcome outcome = removeItem(listedNow(fixture.home + "/item"), mode, rules);
        ASSERT_TRUE(outcome.removed()) << outcome.message;
        EXPECT_EQ(outcome.freedShared, mayShare);
        EXPECT_TRUE(outcome.freedComplete);
        EXPECT_GE(outcome.freedBytes, 1 << 20);
    }
}

namespace {

struct Volume {
    const char* name;
    // beside: a path next to target the mount may use (an image file, a folder).
    TestMount (*mount)(const std::string& beside, const std::string& target);
    bool reflinks;  // the copy shares its blocks with the original
    bool shares;    // the freed figure is an upper bound
    // The files are made beneath, in beside, as on a server's disk: written
    // through FUSE, their blocks read stale for a while.
    bool view = false;
};

void PrintTo(const Volume& volume, std::ostream* out) { *out << volume.name; }

TestMount tmpfsIn(const std::string&, const std::string& target) { return TestMount::tmpfs(target); }

// The scratch folder's own volume seen through bindfs, a FUSE file system.
TestMount bindfsIn(const std::string& beside, const std::string& target) {
    makeFolders(beside);
    return TestMount::bindfs(beside, target);
}

class OnAVolume : public testing::TestWithParam<Volume> {};

}  // namespace

// A folder holding a copy of a file that shares all its blocks with the
// original (cp --reflink where the volume can make one): its freed figure
// counts the copy's blocks, which give nothing back while the original
// stays, so it is marked as an upper bound; on a volume that shares nothing
// the figure stays exact. Through FUSE what lies beneath cannot be seen: a
// plain copy's figure is marked too.
TEST_P(OnAVolume, AFreedFigureWhereBlocksMayBeSharedIsAnUpperBound) {
    const Volume& kind = GetParam();
    for (const RemovalMode mode : {RemovalMode::trash, RemovalMode::permanent}) {
        SCOPED_TRACE(mode == RemovalMode::trash ? "trash" : "permanent");
        ScratchHome fixture;
        const std::string volume = fixture.above / "volume";
        makeFolders(volume);
        const std::string beneath = fixture.above / "beneath";
        const TestMount mounted = kind.mount(beneath, volume);
        if (!mounted.mounted()) GTEST_SKIP() << "needs a " << kind.name << " volume: " << mounted.skipReason();
        const std::string files = kind.view ? beneath : volume;
        const std::string original = files + "/Documents/video.bin";
        const std::string copy = files + "/work/clip/video.bin";
        writeFile(original, std::string(1 << 20, 'v'));
        makeFolders(files + "/work/clip");
        ASSERT_TRUE(copyFile(original, copy, kind.reflinks)) << "no copy as asked on " << kind.name;
        RemovalRules rules;
        rules.home = fixture.home;
        const RemovalOutcome outcome = removeItem(listedNow(volume + "/work/clip"), mode, rules);
        ASSERT_TRUE(outcome.removed()) << outcome.message;
        EXPECT_GE(outcome.freedBytes, 1 << 20);
        EXPECT_TRUE(outcome.freedComplete);
        EXPECT_EQ(outcome.freedShared, kind.shares);
        EXPECT_EQ(readFile(original), std::string(1 << 20, 'v'));
    }
}

INSTANTIATE_TEST_SUITE_P(SharedBlocks, OnAVolume,
                         testing::Values(Volume{"xfs", &TestMount::xfs, true, true},
                                         Volume{"btrfs", &TestMount::btrfs, true, true},
                                         Volume{"ext4", &TestMount::ext4, false, false},
                                         Volume{"tmpfs", &tmpfsIn, false, false},
                                         Volume{"fuse", &bindfsIn, false, true, true}),
                         [](const testing::TestParamInfo<Volume>& info) { return std::string(info.param.name); });
