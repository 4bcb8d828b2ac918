#include "engine/ItemIdentity.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>

#include "engine/Descriptor.h"

namespace tolm::engine {
namespace {

constexpr unsigned kIdentityMask = STATX_TYPE | STATX_INO | STATX_BTIME;
// Opening only to ask for the generation: no read, no wait on a lease.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool isFileOrFolder(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

// Adds the generation of fd to identity when fd is that same file.
void addGeneration(int fd, ItemIdentity& identity) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !isFileOrFolder(st.st_mode) || !(identityOf(st) == identity.file)) return;
    if (const std::optional<std::uint32_t> generation = generationOf(fd))
        identity.incarnation.setGeneration(*generation);
}

ItemIdentity identityOfStatx(const struct statx& sx) {
    return ItemIdentity{FileID{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino}, birthOf(sx)};
}

}  // namespace

void Incarnation::setBirth(std::int64_t seconds, std::uint32_t nanoseconds) {
    birthSeconds = static_cast<std::uint32_t>(seconds);
    birthNanoseconds = nanoseconds & ((1u << 30) - 1);
    hasBirth = 1;
}

void Incarnation::setGeneration(std::uint32_t value) {
    generation = value;
    hasGeneration = 1;
}

bool Incarnation::bornBefore(std::int64_t seconds) const {
    return hasBirth && static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds) - birthSeconds) > 0;
}

bool Incarnation::admits(const Incarnation& now) const {
    if (hasBirth && !(now.hasBirth && now.birthSeconds == birthSeconds && now.birthNanoseconds == birthNanoseconds))
        return false;
    if (hasGeneration && !(now.hasGeneration && now.generation == generation)) return false;
    return true;
}

bool Incarnation::agreesWith(const Incarnation& other) const {
    if (hasBirth && other.hasBirth &&
        (other.birthSeconds != birthSeconds || other.birthNanoseconds != birthNanoseconds))
        return false;
    return !(hasGeneration && other.hasGeneration && other.generation != generation);
}

Incarnation birthOf(const struct statx& sx) {
    Incarnation incarnation;
    if (sx.stx_mask & STATX_BTIME) incarnation.setBirth(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    return incarnation;
}

std::optional<std::uint32_t> generationOf(int fd) {
    // Every file system that answers writes an int; the room of the long
    // the request is declared with costs nothing.
    unsigned char answer[sizeof(long)] = {};
    if (::ioctl(fd, FS_IOC_GETVERSION, answer) != 0) return std::nullopt;
    std::uint32_t generation = 0;
    std::memcpy(&generation, answer, sizeof generation);
    return generation;
}

ItemIdentity identityAt(int dirfd, const char* name) {
    struct statx sx;
    if (::statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kIdentityMask, &sx) != 0) return {};
    ItemIdentity identity = identityOfStatx(sx);
    if (isFileOrFolder(sx.stx_mode)) {
        const Descriptor opened(::openat(dirfd, name, kReadFlags | O_NOFOLLOW));
        addGeneration(opened.get(), identity);
    }
    return identity;
}

Incarnation incarnationOf(int fd) {
    struct statx sx;
    Incarnation incarnation;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0) incarnation = birthOf(sx);
    if (const std::optional<std::uint32_t> generation = generationOf(fd)) incarnation.setGeneration(*generation);
    return incarnation;
}

ItemIdentity identityOfFolder(int folderFd) {
    struct statx sx;
    if (::statx(folderFd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kIdentityMask, &sx) != 0 || !S_ISDIR(sx.stx_mode))
        return {};
    ItemIdentity identity = identityOfStatx(sx);
    // An O_PATH descriptor answers no ioctl: the folder is opened again.
    const Descriptor opened(::openat(folderFd, ".", kReadFlags | O_DIRECTORY));
    addGeneration(opened.get(), identity);
    return identity;
}

ItemIdentity identityOfEntry(int fd) {
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kIdentityMask, &sx) != 0) return {};
    ItemIdentity identity = identityOfStatx(sx);
    if (isFileOrFolder(sx.stx_mode)) {
        // An O_PATH descriptor answers no ioctl: what it holds is opened
        // again through the descriptor's own link, never through a name.
        char link[32];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const Descriptor opened(::open(link, kReadFlags));
        addGeneration(opened.get(), identity);
    }
    return identity;
}

}  // namespace tolm::engine
