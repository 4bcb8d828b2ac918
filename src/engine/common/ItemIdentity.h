#pragma once
// What a listing records to know a file or folder again. Its device and
// inode are not enough: a file system hands a freed inode number out again
// (ext4 with its journal, the default, to the very next file or folder made),
// so they can name a file made after the listing. What tells the two apart:
//   - the birth time (statx), where the file system keeps one. Its clock is
//     coarse: on ext4 a folder deleted and made again within one tick gets
//     the same number and the same birth time. A clock set back past a
//     listed birth can give a later file the same one;
//   - the generation (FS_IOC_GETVERSION), which ext4, XFS, Btrfs and F2FS
//     set anew each time they hand an inode out;
//   - where the file system gives neither (bindfs and other FUSE file
//     systems), the change time in their place. A file made after the
//     listing has a later one, unless made within the same tick of the
//     clock as the listed file's last change (sshfs gives the modification
//     time, to the second, which the file's writer may also set). It moves
//     whenever the file itself changes (its mode, its links, an entry made
//     or deleted in a folder, a write): a listed item changed since is
//     refused as well, which is the safe side.
// Birth time and generation are kept where the file system gives them (the
// survey leaves out the generation of what was born long before it: see
// needsGeneration), the change time where it gives neither, and each part a
// listing recorded must be read again, unchanged, before a removal acts. A
// part it could not record (tmpfs has no generation, some file systems no
// birth time) is not compared.
//
// engine::FileID stays the plain (device, inode) for what means "the same
// inode now": hard links, the folders no removal takes, a walk's loops.
//
// Thread: any; no state. The readers touch the file system: they open only
// a regular file or a folder (never a device, FIFO or socket), without
// blocking, and never follow the last component's link.

#include <sys/stat.h>

#include <cstdint>
#include <optional>

#include "engine/common/FileID.h"

namespace tolm::engine {

// Which life of an inode number a file is. Packed in 12 bytes, flags in the
// spare bits, so that a survey's folder node, which keeps one, stays inside
// its allocation size (FSNode.h).
struct Incarnation {
    // The birth time, or the change time where it stands in (hasChange):
    // its seconds' low 32 bits (only times a multiple of 136 years apart, to
    // the nanosecond, look alike) and nanoseconds.
    std::uint32_t seconds = 0;
    std::uint32_t nanoseconds : 30 = 0;
    std::uint32_t hasBirth : 1 = 0;
    std::uint32_t hasChange : 1 = 0;
    // The generation's low 31 bits: two lives of one number look alike one
    // time in 2^31 (ext4 and XFS draw it at random, Btrfs counts).
    std::uint32_t generation : 31 = 0;
    std::uint32_t hasGeneration : 1 = 0;

    void setBirth(std::int64_t atSeconds, std::uint32_t atNanoseconds);
    void setGeneration(std::uint32_t value);
    // The change time, kept only where neither a birth time nor a
    // generation was recorded (the file system gives neither).
    void standInChange(std::int64_t atSeconds, std::uint32_t atNanoseconds);
    // Whether a birth time was recorded, and lies before `atSeconds` (wall
    // clock). Compared on the seconds' low 32 bits: right for any two times
    // less than 68 years apart.
    bool bornBefore(std::int64_t atSeconds) const;

    // Whether `now` can be this same file: every part recorded here is also
    // read now, with the same value. A part never recorded is not compared.
    bool admits(const Incarnation& now) const;
    // admits, less the change time: for a file this process has just
    // renamed (the rename moves it), and for a folder whose own entries may
    // change while it stays the same folder (an anchor).
    bool admitsChanged(const Incarnation& now) const;
    // Whether the two can be the same file as far as both know it: every
    // birth time and generation both recorded has the same value. For
    // matching two listings (the survey's and a module's) that recorded
    // different parts. A change time is not compared: two listings of one
    // file that changed between them read different ones.
    bool agreesWith(const Incarnation& other) const;

    friend bool operator==(const Incarnation&, const Incarnation&) = default;
};
static_assert(sizeof(Incarnation) == 12);

struct ItemIdentity {
    FileID file;              // device and inode; inode 0: nothing recorded
    Incarnation incarnation;  // what the file system gives of it

    bool recorded() const { return file.inode != 0; }
    // Whether `now` is still this file: the same device and inode, and the
    // same incarnation as far as one was recorded.
    bool admits(const ItemIdentity& now) const { return file == now.file && incarnation.admits(now.incarnation); }
    // admits, less the change time (Incarnation::admitsChanged).
    bool admitsChanged(const ItemIdentity& now) const {
        return file == now.file && incarnation.admitsChanged(now.incarnation);
    }
    // Whether two listings name the same file: the same device and inode,
    // and no part both recorded differs.
    bool sameFileAs(const ItemIdentity& other) const {
        return file == other.file && incarnation.agreesWith(other.incarnation);
    }

    friend bool operator==(const ItemIdentity&, const ItemIdentity&) = default;
};

// A file born this long before a listing shares its birth time with no file
// made after it (a coarse clock ticks in milliseconds, the coarsest birth
// time a file system keeps is to 2 s), unless the clock is set back past it.
constexpr std::int64_t kSettledBirthSeconds = 60;

// Whether a listing taken at `listedAt` (wall-clock seconds) needs the
// generation of a file of this incarnation: when it has no birth time, or
// one recent enough for a file made after the listing to share it. A
// listing of many files (the survey) spares itself the others' generation:
// reading it takes one more system call per file.
inline bool needsGeneration(const Incarnation& incarnation, std::int64_t listedAt) {
    return !incarnation.bornBefore(listedAt - kSettledBirthSeconds);
}

// The birth time of a statx result, when its mask says it was read.
Incarnation birthOf(const struct statx& sx);

// What a statx result and the generation read for it (none where the file
// system gives none) record: the birth time and the generation, or the
// change time where neither is given.
Incarnation incarnationOf(const struct statx& sx, std::optional<std::uint32_t> generation);

// The change time of sx into incarnation, where it records neither a birth
// time nor a generation.
void addChangeWhereNeeded(Incarnation& incarnation, const struct statx& sx);

// The generation of an open regular file or folder (not an O_PATH
// descriptor); none where the file system gives none (errno set).
std::optional<std::uint32_t> generationOf(int fd);

// The identity of the entry `name` of the folder dirfd (or of a path, with
// AT_FDCWD), its last component not followed; nothing recorded when it
// cannot be read. The generation is read from the entry opened read-only and
// checked to be the same inode.
ItemIdentity identityAt(int dirfd, const char* name);

// The identity of an open folder (an O_PATH descriptor too).
ItemIdentity identityOfFolder(int folderFd);

// The identity of what an O_PATH descriptor holds (a file, a folder, a link
// opened without following it), read on the descriptor alone: the same
// whatever its name names meanwhile, also once it has none.
ItemIdentity identityOfEntry(int fd);

// The incarnation of an open regular file or folder (not O_PATH).
Incarnation incarnationOf(int fd);

}  // namespace tolm::engine
