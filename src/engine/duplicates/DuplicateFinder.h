#pragma once
// Finds sets of byte-identical files below a list of folders: a walk that
// keeps regular files of at least a minimum logical size, buckets by size,
// then, for files whose size another file shares, a look at their first and
// last bytes, and a SHA-256 of the whole of every file whose look matches a
// size-mate's. Each file is read at most twice, whatever the number of
// size-mates.
//
// A file is its (device, inode): a second path to a file already collected
// (a hard link, a bind mount, an overlapping root, a link to a root) is not a
// copy, so a group never holds one file twice and its wasted bytes count
// distinct files. Symbolic links are never followed below a root, and the
// walk never leaves the device its root lies on.
//
// Threads: findDuplicates blocks its caller and runs the walk and the
// hashing on its own worker threads, all joined before it returns. It keeps
// no state between calls. The concurrency contract is written at the top of
// DuplicateFinder.cpp.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/common/FileID.h"
#include "engine/common/ItemIdentity.h"
#include "engine/common/TimePoint.h"

namespace tolm::engine {

// One copy of a set, as it was when it was hashed.
struct DuplicateCopy {
    std::string path;   // full path, raw bytes
    FileID id;          // device and inode
    TimePoint modTime;  // modification time read from the open file
    // Its birth time and generation, read from the file as it was hashed,
    // as far as the file system gives them: a removal refuses a later file
    // given the same inode number.
    Incarnation incarnation{};
    // Its volume may let files share blocks (engine/removal/SharedBlocks.h: a
    // reflinked copy, as cp makes on XFS and Btrfs): removing it may give
    // back less than its size, maybe nothing.
    bool mayShareBlocks = false;

    ItemIdentity identity() const { return ItemIdentity{id, incarnation}; }
};

// One set of byte-identical files.
struct DuplicateGroup {
    std::string hash;                   // 64 lowercase hex digits of the SHA-256, "-", the size in decimal
    std::int64_t size = 0;              // logical bytes of one copy
    std::vector<DuplicateCopy> copies;  // two or more distinct files, walk order; the first is kept

    // size x (copies - 1): what removing all but the first frees, at most.
    std::int64_t wastedBytes() const;
    // A copy but the first may share its blocks (mayShareBlocks): removing
    // them gives back up to wastedBytes, maybe nothing.
    bool wasteMayBeShared() const;
    std::vector<std::string> paths() const;
};

struct DuplicateSearch {
    // Folders to walk, in order; a root that cannot be opened gives nothing.
    std::vector<std::string> roots;
    // Smallest logical size in bytes a file needs to be considered (inclusive).
    std::int64_t minSize = 1;
    // Walk entries whose name begins with a dot too (they are skipped otherwise).
    bool includeHidden = false;
    // Raised: the call stops between blocks and returns no groups.
    const CancelFlag* cancel = nullptr;
    // Opens a candidate for reading; -1 on failure. Defaults to openCandidate.
    std::function<int(const char* path)> openFile;
    // Worker threads; 0 = one per CPU.
    int workers = 0;
};

// Blocks until done. Walk order: roots in order, depth first, the entries of
// a folder by name (bytes). Groups come largest waste first; ties by the walk order
// of their first copy. Never fails: unreadable folders and files, files that
// change while read and files on another device simply join no group.
std::vector<DuplicateGroup> findDuplicates(const DuplicateSearch& search);
std::vector<DuplicateGroup> findDuplicates(const std::vector<std::string>& roots, std::int64_t minSize);

// The group key: lowercase hex digits of `digest`, "-", size in decimal.
std::string duplicateKey(std::string_view digest, std::int64_t size);

// Opens a file for reading without following a symbolic link at `path` and
// without blocking on a FIFO swapped in: O_RDONLY | O_NOFOLLOW | O_NONBLOCK |
// O_NOCTTY | O_CLOEXEC. Returns the descriptor or -1.
int openCandidate(const char* path);

// Where a copy stands now, compared with what was hashed.
enum class CopyState { same, changed, gone };

// Reads the entry at copy.path without following a link (one statx) and
// compares it with the copy: a regular file with the same device, inode,
// size and modification time is `same`; nothing there is `gone`; anything
// else is `changed`. Any thread.
CopyState checkCopy(const DuplicateCopy& copy, std::int64_t size);

}  // namespace tolm::engine
