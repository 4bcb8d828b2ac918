#include "engine/removal/SharedBlocks.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace tolm::engine {
namespace {

// Not every kernel's headers name these.
constexpr std::uint32_t kBcachefsMagic = 0xca451a4e;
constexpr std::uint32_t kZfsMagic = 0x2fc12fc1;

constexpr std::array<std::uint32_t, 13> kMayShare = {
    // Reflinked copies, clones and snapshots share blocks: XFS makes
    // reflinks by default, and a volume made without them says the same to
    // statfs, so every XFS counts as one that may share.
    BTRFS_SUPER_MAGIC,
    XFS_SUPER_MAGIC,
    kBcachefsMagic,
    OCFS2_SUPER_MAGIC,
    kZfsMagic,
    NILFS_SUPER_MAGIC,
    CEPH_SUPER_MAGIC,
    // What lies beneath cannot be seen: a file of an overlay's lower layer
    // gives nothing back, and a copied-up one may be a clone; a server's or
    // a FUSE file system's own volume may share.
    OVERLAYFS_SUPER_MAGIC,
    NFS_SUPER_MAGIC,
    CIFS_SUPER_MAGIC,
    SMB2_SUPER_MAGIC,
    FUSE_SUPER_MAGIC,
    // ecryptfs keeps its files on another file system.
    ECRYPTFS_SUPER_MAGIC,
};

}  // namespace

bool fileSystemMayShareBlocks(std::uint32_t type) {
    return std::find(kMayShare.begin(), kMayShare.end(), type) != kMayShare.end();
}

bool volumeMayShareBlocks(int fd) {
    struct statfs volume;
    if (::fstatfs(fd, &volume) != 0) return true;
    return fileSystemMayShareBlocks(static_cast<std::uint32_t>(volume.f_type));
}

}  // namespace tolm::engine
