#pragma once
// The figures of one finished survey.

#include <cstdint>
#include <string>
#include <vector>

namespace tolm::engine {

struct ScanStats {
    std::int64_t filesScanned = 0;   // non-folder entries in every folder read
    std::int64_t dirsScanned = 0;    // folders read
    std::int64_t totalBytes = 0;     // rolled-up allocated bytes of all scan roots
    std::int64_t blockedPaths = 0;   // folders that could not be read
    double duration = 0;             // seconds, monotonic
    std::vector<std::string> roots;  // every root given, in order, also missing ones
    bool wasCancelled = false;       // the stream had ended before the walk did
};

}  // namespace tolm::engine
