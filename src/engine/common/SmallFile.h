#pragma once
// The one reader of the small text files Tolm takes in: desktop entries,
// unit files, os-release and the /proc and /sys readings, user-dirs.dirs,
// the process names of /proc, and Tolm's own history. A file someone else
// put there may be anything: a FIFO that would block the reader for good, a
// link to /dev/zero that never ends, a folder with a file's name. So the
// file is looked at first (stat, or lstat where links are refused), opened
// without blocking and without taking a terminal, checked again on the open
// descriptor to be the same regular file, and read only when it holds at
// most `cap` bytes. Anything else is skipped, with the reason.
//
// Thread: any; no state. Blocks only for the read of one regular file.

#include <cstddef>
#include <string>

namespace tolm::engine {

// Larger than any desktop entry, unit file or os-release file in the wild.
inline constexpr std::size_t kSmallFileCap = 1 << 20;

struct SmallFileRules {
    std::size_t cap = kSmallFileCap;  // a file holding more bytes is skipped, not cut
    // false for Tolm's own files: a symbolic link at the path is skipped, so
    // nothing of someone else's is read (or later written) in their place.
    bool followLink = true;
};

enum class SmallFileStatus {
    read,     // text holds the whole file
    missing,  // nothing at the path (or a path component is not a folder)
    skipped,  // something is there but was not read: reason says why
};

struct SmallFileRead {
    SmallFileStatus status = SmallFileStatus::missing;
    std::string text;    // the file's bytes when read, else empty
    std::string reason;  // why it was skipped ("a FIFO, not a regular file"), else empty

    bool isRead() const { return status == SmallFileStatus::read; }
};

// Reads the file at path (relative paths from the working folder).
SmallFileRead readSmallFile(const std::string& path, const SmallFileRules& rules = {});

// The same for name inside the open folder folderFd (openat semantics).
SmallFileRead readSmallFileAt(int folderFd, const char* name, const SmallFileRules& rules = {});

}  // namespace tolm::engine
