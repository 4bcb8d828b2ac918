#pragma once
// The capacities of the file system that holds a path.
//
// Thread: any; one statvfs call, no state.
// Failure: no value when the file system cannot be asked (missing path).

#include <cstdint>
#include <optional>
#include <string>

namespace tolm::services {

struct VolumeInfo {
    int64_t total = 0;               // f_blocks × f_frsize, bytes
    int64_t available = 0;           // f_bavail × f_frsize: free to unprivileged use, bytes
    int64_t importantAvailable = 0;  // f_bfree × f_frsize: free including the root reserve, bytes

    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};

std::optional<VolumeInfo> readVolumeInfo(const std::string& path);

}  // namespace tolm::services
