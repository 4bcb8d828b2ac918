#include "engine/common/ItemIdentity.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>

#include "engine/common/Descriptor.h"

namespace tolm::engine {
namespace {

constexpr unsigned kIdentityMask = STATX_TYPE | STATX_INO | STATX_BTIME | STATX_CTIME;
// Opening only to ask for the generation: no read, no wait on a lease.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool isFileOrFolder(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

// The generation of fd when fd is the file identity names; none otherwise.
std::optional<std::uint32_t> generationIfSame(int fd, const FileID& file) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !isFileOrFolder(st.st_mode) || !(identityOf(st) == file))
        return std::nullopt;
    return generationOf(fd);
}

FileID fileOfStatx(const struct statx& sx) { return FileID{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino}; }

}  // namespace

void Incarnation::setBirth(std::int64_t atSeconds, std::uint32_t atNanoseconds) {
    seconds = static_cast<std::uint32_t>(atSeconds);
    nanoseconds = atNanoseconds & ((1u << 30) - 1);
    hasBirth = 1;
    hasChange = 0;
}

void Incarnation::setGeneration(std::uint32_t value) {
    generation = value & ((1u << 31) - 1);
    hasGeneration = 1;
    // A generation tells the lives of a number apart: the change time that
    // stood in for it would only refuse a listed file that has changed.
    if (hasChange) {
        seconds = 0;
        nanoseconds = 0;
        hasChange = 0;
    }
}

void Incarnation::standInChange(std::int64_t atSeconds, std::uint32_t atNanoseconds) {
    if (hasBirth || hasGeneration) return;
    seconds = static_cast<std::uint32_t>(atSeconds);
    nanoseconds = atNanoseconds & ((1u << 30) - 1);
    hasChange = 1;
}

bool Incarnation::bornBefore(std::int64_t atSeconds) const {
    return hasBirth && static_cast<std::int32_t>(static_cast<std::uint32_t>(atSeconds) - seconds) > 0;
}

bool Incarnation::admits(const Incarnation& now) const {
    if (hasChange && !(now.hasChange && now.seconds == seconds && now.nanoseconds == nanoseconds)) return false;
    return admitsChanged(now);
}

bool Incarnation::admitsChanged(const Incarnation& now) const {
    if (hasBirth && !(now.hasBirth && now.seconds == seconds && now.nanoseconds == nanoseconds)) return false;
    if (hasGeneration && !(now.hasGeneration && now.generation == generation)) return false;
    return true;
}

bool Incarnation::agreesWith(const Incarnation& other) const {
    if (hasBirth && other.hasBirth && (other.seconds != seconds || other.nanoseconds != nanoseconds)) return false;
    return !(hasGeneration && other.hasGeneration && other.generation != generation);
}

Incarnation birthOf(const struct statx& sx) {
    Incarnation incarnation;
    if (sx.stx_mask & STATX_BTIME) incarnation.setBirth(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    return incarnation;
}

void addChangeWhereNeeded(Incarnation& incarnation, const struct statx& sx) {
    if (sx.stx_mask & STATX_CTIME) incarnation.standInChange(sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec);
}

Incarnation incarnationOf(const struct statx& sx, std::optional<std::uint32_t> generation) {
    Incarnation incarnation = birthOf(sx);
    if (generation) incarnation.setGeneration(*generation);
    addChangeWhereNeeded(incarnation, sx);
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
    const FileID file = fileOfStatx(sx);
    std::optional<std::uint32_t> generation;
    if (isFileOrFolder(sx.stx_mode)) {
        const Descriptor opened(::openat(dirfd, name, kReadFlags | O_NOFOLLOW));
        generation = generationIfSame(opened.get(), file);
    }
    return ItemIdentity{file, incarnationOf(sx, generation)};
}

Incarnation incarnationOf(int fd) {
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_CTIME, &sx) != 0) sx.stx_mask = 0;
    return incarnationOf(sx, generationOf(fd));
}

ItemIdentity identityOfFolder(int folderFd) {
    struct statx sx;
    if (::statx(folderFd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kIdentityMask, &sx) != 0 || !S_ISDIR(sx.stx_mode))
        return {};
    const FileID file = fileOfStatx(sx);
    // An O_PATH descriptor answers no ioctl: the folder is opened again.
    const Descriptor opened(::openat(folderFd, ".", kReadFlags | O_DIRECTORY));
    return ItemIdentity{file, incarnationOf(sx, generationIfSame(opened.get(), file))};
}

ItemIdentity identityOfEntry(int fd) {
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kIdentityMask, &sx) != 0) return {};
    const FileID file = fileOfStatx(sx);
    std::optional<std::uint32_t> generation;
    if (isFileOrFolder(sx.stx_mode)) {
        // An O_PATH descriptor answers no ioctl: what it holds is opened
        // again through the descriptor's own link, never through a name.
        char link[32];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const Descriptor opened(::open(link, kReadFlags));
        generation = generationIfSame(opened.get(), file);
    }
    return ItemIdentity{file, incarnationOf(sx, generation)};
}

}  // namespace tolm::engine
