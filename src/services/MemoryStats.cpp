#include "services/MemoryStats.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "services/DeviceInfo.h"
#include "services/SystemFiles.h"

namespace tolm::services {
namespace {

// The bytes of one "Key:   1234 kB" line, or none when the key is absent.
std::optional<int64_t> meminfoBytes(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || line.substr(0, colon) != key) continue;
        std::string_view value = trimmed(line.substr(colon + 1));
        bool kib = value.size() > 3 && value.substr(value.size() - 3) == " kB";
        if (kib) value.remove_suffix(3);
        auto number = parseInteger(value);
        if (!number || *number < 0) return std::nullopt;
        return kib ? *number * 1024 : *number;
    }
    return std::nullopt;
}

}  // namespace

MemoryStats readMemoryStats(const std::string& root) {
    MemoryStats stats;
    stats.total = physicalMemory(root);
    stats.free = stats.total;

    auto text = readSmallFile(underRoot(root, "/proc/meminfo"));
    if (!text) return stats;
    auto total = meminfoBytes(*text, "MemTotal");
    auto available = meminfoBytes(*text, "MemAvailable");
    // Without MemAvailable (kernels before 3.14) there is no honest figure of
    // what is in use: report nothing used rather than a guess.
    if (!total || !available) return stats;

    stats.used = std::clamp<int64_t>(*total - *available, 0, stats.total);
    stats.free = std::max<int64_t>(stats.total - stats.used, 0);

    // Linux has no single "wired" counter. Wired here is what the kernel can
    // neither page out nor reclaim: Unevictable (mlocked and ramfs pages) plus
    // the kernel's own SUnreclaim slabs, KernelStack and PageTables.
    int64_t wired = 0;
    for (std::string_view key : {"Unevictable", "SUnreclaim", "KernelStack", "PageTables"}) {
        wired += meminfoBytes(*text, key).value_or(0);
    }
    stats.wired = std::min(wired, stats.total);
    // Compressed is the RAM the zswap pool occupies ("Zswap", kernel 5.19 and
    // later); 0 without zswap. zram devices are block devices and not counted.
    stats.compressed = std::min(meminfoBytes(*text, "Zswap").value_or(0), stats.total);
    return stats;
}

}  // namespace tolm::services
