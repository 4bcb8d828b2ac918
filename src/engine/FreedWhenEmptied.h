#pragma once
// What emptying the Trash will give back for an item moved there: the blocks
// of each file whose one link it is, and the folders' own, staying on the
// item's volume and never following a link. The walk keeps a bounded number
// of folders open whatever the tree's breadth or depth: a folder's
// subfolders wait by name, and a folder closed to stay under the bound is
// reopened through ".." (checked by identity) on the way back up.
//
// Thread: any; blocking file-system work; no state.
// Failure: never throws. A folder that cannot be read leaves the figure
// short, and says so (complete is false).

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "engine/CancelFlag.h"

namespace tolm::engine {

struct FreedFigure {
    std::int64_t bytes = 0;  // allocated bytes
    bool complete = true;    // false when part of the item could not be read
};

struct FreedWalkOptions {
    int maxOpenFolders = 64;  // descriptors held at once, the item's own included
    // Once raised, the walk stops at the next folder; the figure is then
    // not complete.
    const CancelFlag* cancel = nullptr;
};

// The figure for the entry name inside the open folder parentFd, which must
// still be the file or folder described by item (device and inode);
// otherwise nothing is counted and the figure is not complete.
FreedFigure freedWhenEmptied(int parentFd, const std::string& name, const struct stat& item,
                             const FreedWalkOptions& options = {});

}  // namespace tolm::engine
