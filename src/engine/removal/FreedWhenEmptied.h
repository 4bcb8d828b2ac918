#pragma once
// What emptying the Trash will give back: the blocks of each file whose
// every link lies inside what is emptied (a file with several links counts
// once, when the walk has met all of them; one linked from elsewhere counts
// nothing), and the folders' own, staying on one volume, never entering a
// mount (a bind mount of the same volume included) and never following a
// link. A mount met on the way, made before or during the walk, is named
// (mountAt): whoever moves the item must not carry it along. The walk keeps
// a bounded number of folders open whatever the tree's breadth or depth: a
// folder's subfolders wait by name, and a folder closed to stay under the
// bound is reopened through ".." (checked by identity) on the way back up.
//
// Thread: any; blocking file-system work; no state.
// Failure: never throws. A folder that cannot be read leaves the figure
// short, and says so (complete is false).

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/common/CancelFlag.h"
#include "engine/common/TypeTally.h"

namespace tolm::engine {

struct FreedFigure {
    std::int64_t bytes = 0;  // allocated bytes
    bool complete = true;    // false when part of the item could not be read
    // The files met, by the survey's types: every name a file, a file's
    // blocks once and only when every link of it was met (one linked from
    // elsewhere stays, and stays counted there), as bytes counts them.
    // Neither a mount's files nor folders.
    LocalTypeTallies types;
    // The first mount met inside, as a path relative to the walk's folder
    // ("sub/disk"); "" when none. It is passed over, uncounted.
    std::string mountAt{};
};

struct FreedWalkOptions {
    int maxOpenFolders = 64;   // descriptors held at once, the item's own included
    bool countFolders = true;  // the folders' own blocks; false: files only, as the survey counts
    // Once raised, the walk stops at the next folder; the figure is then
    // not complete.
    const CancelFlag* cancel = nullptr;
};

// The figure for the entry name inside the open folder parentFd, which must
// still be the file or folder described by item (device and inode);
// otherwise nothing is counted and the figure is not complete.
FreedFigure freedWhenEmptied(int parentFd, const std::string& name, const struct stat& item,
                             const FreedWalkOptions& options = {});

// The figure for everything inside the open folder folderFd, the folder
// itself staying (the Trash's files/): one walk over all its entries, so a
// file whose links lie in several of them counts too. None when the folder
// itself cannot be listed.
std::optional<FreedFigure> freedWhenEmptiedInside(int folderFd, const FreedWalkOptions& options = {});

}  // namespace tolm::engine
