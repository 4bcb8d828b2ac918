#pragma once
// Whether a folder offered as a new scan root overlaps one already in the
// list. Overlapping roots would be walked twice and their files counted
// twice, so the Settings form refuses them. Paths are compared in canonical
// form (symbolic links, "." and ".." resolved; a path that cannot be resolved
// is compared as written, made absolute and normalised).
// Thread: any. Failure: never fails; touches the file system only to resolve.

#include <string>
#include <vector>

namespace tolm::model {

enum class RootOverlap {
    none,
    same,      // the candidate is an existing root
    inside,    // the candidate lies inside an existing root
    contains,  // the candidate holds an existing root
};

struct RootConflict {
    RootOverlap overlap = RootOverlap::none;
    std::string existing;  // the root it overlaps, as the list holds it
};

// The canonical form of a path (raw bytes).
std::string canonicalRoot(const std::string& path);

// The first existing root the candidate overlaps, in list order.
RootConflict scanRootConflict(const std::vector<std::string>& roots, const std::string& candidate);

}  // namespace tolm::model
