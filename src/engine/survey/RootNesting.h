#pragma once
// How two scan roots stand to each other, judged by the folders' identities
// (device, inode) rather than by their paths. A bind mount of the home folder
// has the home folder's identity, and ".." of a folder inside it climbs
// within the mount up to that root: so a second path to a folder, or to a
// folder inside it, is found whatever the path text says. The survey never
// leaves a root's device, so a folder reached from a root only across another
// device is not inside that root.
//
// Thread: any; no state. Failure: a folder that can't be opened has an empty
// chain and overlaps nothing.

#include <string>
#include <vector>

#include "engine/common/FileID.h"

namespace tolm::engine {

enum class RootNesting {
    apart,
    same,    // one folder, whatever the paths
    inside,  // the first lies inside the second, on the second's device
    holds,   // the second lies inside the first, on the first's device
};

// The folder at `path` (links followed, as the survey follows a root) and its
// ancestors up to "/" through "..", the folder first; for a bind mount of a
// folder from elsewhere, its ancestors where it really lies (the mount
// table's). Empty when the path can't be opened as a readable folder: a root
// the survey can't list walks nothing, so it holds no other root.
std::vector<FileID> folderChain(const std::string& path);

// How the folder of chain `first` stands to the folder of chain `second`.
// Either chain empty: apart.
RootNesting rootNesting(const std::vector<FileID>& first, const std::vector<FileID>& second);

// Which roots a survey walks, one flag per chain: a root is left out when it
// is the same folder as an earlier root, or lies inside another root, so no
// folder is walked twice. A root with an empty chain is always kept.
std::vector<bool> outermostRoots(const std::vector<std::vector<FileID>>& chains);

}  // namespace tolm::engine
