#pragma once
// A second look at a duplicate copy just before it is moved: is it still the
// file that was hashed, and are its bytes still those of the copy kept?
//
// The finder records each copy's device, inode, size and modification time.
// A rewrite can put the size and the modification time back; it cannot put
// back the change time (ctime), which the kernel sets on every write. So the
// change time is read once right after the scan (changeTimeOf) and compared
// again before a move. Only reading the bytes proves two files still equal
// (compareContents): it is the last check before a copy goes.
//
// Thread: any; no state. Never follows a symbolic link, never blocks on a
// FIFO swapped in.

#include <cstdint>
#include <optional>

#include "engine/common/CancelFlag.h"
#include "engine/common/TimePoint.h"
#include "engine/duplicates/DuplicateFinder.h"

namespace tolm::engine {

// The change time of the entry at copy.path when it is still the file that
// was hashed (a regular file with the copy's device, inode, size and
// modification time); none otherwise. One statx.
std::optional<TimePoint> changeTimeOf(const DuplicateCopy& copy, std::int64_t size);

enum class ContentMatch {
    same,        // every byte equal
    differs,     // a byte, or the length, differs
    unreadable,  // either file could not be opened as the copy that was hashed, or a read failed
    stopped,     // the stop flag was raised before every byte was compared
};

// Compares the bytes of copy with those of kept, `size` bytes each. Both are
// opened without following a link and without blocking, and checked on the
// descriptor to be the hashed file (device and inode) and a regular file of
// `size` bytes; then read side by side in 1 MiB blocks, stopping at the first
// difference, or once stop is raised (a quit: two large files take seconds).
// Reads at most 2 x size bytes.
ContentMatch compareContents(const DuplicateCopy& kept, const DuplicateCopy& copy, std::int64_t size,
                             const CancelFlag* stop = nullptr);

}  // namespace tolm::engine
