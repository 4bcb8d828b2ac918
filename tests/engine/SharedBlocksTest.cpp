// A removal's freed figure counts the item's blocks. Where the file system
// lets files share blocks (a reflinked copy, a snapshot) or stands on one it
// does not show, what comes back may be less, down to nothing: the figure is
// then marked as an upper bound.

#include "engine/SharedBlocks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/Descriptor.h"
#include "engine/ListedItem.h"
#include "engine/SafeRemoval.h"
#include "support/ProtectedTargets.h"
#include "support/ReclaimFixtures.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;

TEST(SharedBlocks, EachFileSystemKindMayShareOrNot) {
    struct Case {
        const char* name;
        std::uint32_t type;
        bool mayShare;
    };
    const Case cases[] = {
        {"btrfs", BTRFS_SUPER_MAGIC, true},
        {"xfs", XFS_SUPER_MAGIC, true},
        {"bcachefs", 0xca451a4e, true},
        {"ocfs2", OCFS2_SUPER_MAGIC, true},
        {"zfs", 0x2fc12fc1, true},
        {"nilfs2", NILFS_SUPER_MAGIC, true},
        {"ceph", CEPH_SUPER_MAGIC, true},
        {"overlay", OVERLAYFS_SUPER_MAGIC, true},
        {"nfs", NFS_SUPER_MAGIC, true},
        {"cifs", CIFS_SUPER_MAGIC, true},
        {"smb2", SMB2_SUPER_MAGIC, true},
        {"fuse", FUSE_SUPER_MAGIC, true},
        {"ecryptfs", ECRYPTFS_SUPER_MAGIC, true},
        {"ext4", EXT4_SUPER_MAGIC, false},
        {"tmpfs", TMPFS_MAGIC, false},
        {"f2fs", F2FS_SUPER_MAGIC, false},
        {"vfat", MSDOS_SUPER_MAGIC, false},
        {"exfat", 0x2011BAB0, false},
        {"ntfs3", 0x7366746e, false},
    };
    for (const Case& c : cases) EXPECT_EQ(fileSystemMayShareBlocks(c.type), c.mayShare) << c.name;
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
    TestMount (*mount)(const std::string& image, const std::string& target);
    bool shares;
};

void PrintTo(const Volume& volume, std::ostream* out) { *out << volume.name; }

TestMount tmpfsIn(const std::string&, const std::string& target) { return TestMount::tmpfs(target); }

class OnAVolume : public testing::TestWithParam<Volume> {};

}  // namespace

// A folder holding a copy of a file that shares all its blocks with the
// original (cp --reflink where the volume can make one): its freed figure
// counts the copy's blocks, which give nothing back while the original
// stays, so it is marked as an upper bound; on a volume that shares nothing
// the figure stays exact.
TEST_P(OnAVolume, AFreedFigureWhereBlocksMayBeSharedIsAnUpperBound) {
    const Volume& kind = GetParam();
    for (const RemovalMode mode : {RemovalMode::trash, RemovalMode::permanent}) {
        SCOPED_TRACE(mode == RemovalMode::trash ? "trash" : "permanent");
        ScratchHome fixture;
        const std::string volume = fixture.above / "volume";
        makeFolders(volume);
        const TestMount mounted = kind.mount(fixture.above / "volume.img", volume);
        if (!mounted.mounted()) GTEST_SKIP() << "needs a " << kind.name << " volume: " << mounted.skipReason();
        const std::string original = volume + "/Documents/video.bin";
        const std::string copy = volume + "/work/clip/video.bin";
        writeFile(original, std::string(1 << 20, 'v'));
        makeFolders(volume + "/work/clip");
        {
            const Descriptor from(open(original.c_str(), O_RDONLY | O_CLOEXEC));
            const Descriptor to(open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            ASSERT_TRUE(from.valid() && to.valid());
            if (kind.shares) {
                ASSERT_EQ(ioctl(to.get(), FICLONE, from.get()), 0) << "no reflinked copy on " << kind.name;
            } else {
                writeFile(copy, std::string(1 << 20, 'v'));
            }
        }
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
                         testing::Values(Volume{"xfs", &TestMount::xfs, true}, Volume{"btrfs", &TestMount::btrfs, true},
                                         Volume{"ext4", &TestMount::ext4, false}, Volume{"tmpfs", &tmpfsIn, false}),
                         [](const testing::TestParamInfo<Volume>& info) { return std::string(info.param.name); });
