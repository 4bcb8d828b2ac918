#pragma once
// Whether a folder offered as a new scan root overlaps one already in the
// list. Overlapping roots would be walked twice and their files counted
// twice: the Settings form refuses a folder that is a root or lies inside
// one, and lets a folder that holds roots replace them.
//
// Folders that exist are compared by identity (device, inode; see
// engine/survey/RootNesting.h), so a bind mount of a root, or a folder inside one,
// is found whatever its path says. Paths that can't be opened as folders are
// compared in canonical form (symbolic links, "." and ".." resolved; a path
// that cannot be resolved is compared as written, made absolute and
// normalised). The survey never crosses onto another device, so a folder on
// another device than the root above it is not an overlap.
// Thread: any. Failure: never fails; touches the file system only to open
// folders, resolve paths and read device numbers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolm::model {

enum class RootOverlap {
    none,
    same,        // the candidate is an existing root, by its path
    sameFolder,  // the candidate is an existing root's folder under another path (a bind mount)
    inside,      // the candidate lies inside an existing root
    contains,    // the candidate holds an existing root
};

struct RootConflict {
    RootOverlap overlap = RootOverlap::none;
    std::string existing;  // the root it overlaps, as the list holds it
};

// The canonical form of a path (raw bytes).
std::string canonicalRoot(const std::string& path);

// The device a (canonical) path lies on, or none when it can't be read. Asked
// only for paths compared by their text.
using DeviceOf = std::function<std::optional<std::uint64_t>(const std::string& path)>;
std::optional<std::uint64_t> deviceOfPath(const std::string& path);

// The first existing root, in list order, that the candidate is or lies
// inside; failing that, the first it holds. A pair on two known, different
// devices never overlaps.
RootConflict scanRootConflict(const std::vector<std::string>& roots, const std::string& candidate,
                              const DeviceOf& deviceOf = deviceOfPath);

// The roots (as the list holds them) that lie inside the candidate on its own
// device: the ones it replaces when added.
std::vector<std::string> rootsInside(const std::vector<std::string>& roots, const std::string& candidate,
                                     const DeviceOf& deviceOf = deviceOfPath);

}  // namespace tolm::model
