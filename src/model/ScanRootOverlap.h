#pragma once
// Whether a folder offered as a new scan root overlaps one already in the
// list. Overlapping roots would be walked twice and their files counted
// twice: the Settings form refuses a folder that is a root or lies inside
// one, and lets a folder that holds roots replace them. Paths are compared in
// canonical form (symbolic links, "." and ".." resolved; a path that cannot be
// resolved is compared as written, made absolute and normalised). The survey
// never crosses onto another device, so a folder on another device than the
// root above it is not an overlap.
// Thread: any. Failure: never fails; touches the file system only to resolve
// and to read device numbers.

#include <cstdint>
#include <functional>
#include <optional>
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

// The device a (canonical) path lies on, or none when it can't be read.
using DeviceOf = std::function<std::optional<std::uint64_t>(const std::string& path)>;
std::optional<std::uint64_t> deviceOfPath(const std::string& path);

// The first existing root the candidate overlaps, in list order. A pair on
// two known, different devices never overlaps.
RootConflict scanRootConflict(const std::vector<std::string>& roots, const std::string& candidate,
                              const DeviceOf& deviceOf = deviceOfPath);

// The roots (as the list holds them) that lie inside the candidate on its own
// device: the ones it replaces when added.
std::vector<std::string> rootsInside(const std::vector<std::string>& roots, const std::string& candidate,
                                     const DeviceOf& deviceOf = deviceOfPath);

}  // namespace tolm::model
