#pragma once
// How much of the physical memory is in use, from /proc/meminfo.
//
// Thread: any; one small file read per call, no state.
// Failure: never fails; when the counters cannot be read nothing is in use
// and everything is free.

#include <cstdint>
#include <string>

namespace tolm::services {

struct MemoryStats {
    int64_t total = 0;       // installed physical memory, bytes
    int64_t used = 0;        // memory not available to new work, bytes; at most total
    int64_t free = 0;        // total - used, bytes; at least 0
    int64_t wired = 0;       // memory the kernel cannot page out or reclaim, bytes
    int64_t compressed = 0;  // memory held by the compressed swap cache, bytes
};

// Reads /proc/meminfo below root ("/" for this machine).
MemoryStats readMemoryStats(const std::string& root = "/");

}  // namespace tolm::services
