#pragma once
// The figures of one finished survey.

#include <cstdint>
#include <string>
#include <vector>

namespace tolm::engine {

// A scan root the survey could not walk as a folder.
struct UnusableRoot {
    enum class Reason { missing, notFolder, unreachable };

    std::string path;  // as the survey names it (trailing slashes dropped)
    Reason reason = Reason::missing;

    friend bool operator==(const UnusableRoot&, const UnusableRoot&) = default;
};

// One line for the user, the path as given: "/a/b is missing.",
// "/a/b is not a folder." or "/a/b can't be reached." (a folder above it
// cannot be searched). Raw bytes; the caller shows it as plain text.
std::string describe(const UnusableRoot& root);

struct ScanStats {
    std::int64_t filesScanned = 0;   // non-folder entries in every folder read
    std::int64_t dirsScanned = 0;    // folders read
    std::int64_t totalBytes = 0;     // rolled-up allocated bytes of all scan roots
    std::int64_t blockedPaths = 0;   // folders that could not be read
    double duration = 0;             // seconds, monotonic
    std::vector<std::string> roots;  // every root given, in order, also missing ones
    bool wasCancelled = false;       // the stream had ended before the walk did
    // The roots, in order, that do not exist or cannot be reached (left out
    // of the tree) or are not folders (kept in the tree, empty, and counted
    // as blocked).
    std::vector<UnusableRoot> unusableRoots;
};

}  // namespace tolm::engine
