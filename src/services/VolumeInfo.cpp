/*
 * Asks statvfs about the path once and turns its block counts into bytes with the fragment size.
 */
#include "services/VolumeInfo.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <limits>

namespace tolm::services {
namespace {

int64_t bytes(unsigned long long blocks, unsigned long long blockSize) {
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<int64_t>::max());
    // blocks > max / blockSize means the product would pass the int64 maximum, so the result
    // saturates there; a zero block size gives 0.
    if (blockSize != 0 && blocks > kMax / blockSize) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(blocks * blockSize);
}

}  // namespace

std::optional<VolumeInfo> readVolumeInfo(const std::string& path) {
    struct statvfs fs {};
    int rc;
    // A call interrupted by a signal is retried.
    do {
        rc = ::statvfs(path.c_str(), &fs);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return std::nullopt;
    VolumeInfo info;
    info.total = bytes(fs.f_blocks, fs.f_frsize);
    info.available = bytes(fs.f_bavail, fs.f_frsize);
    info.importantAvailable = bytes(fs.f_bfree, fs.f_frsize);
    return info;
}

}  // namespace tolm::services
