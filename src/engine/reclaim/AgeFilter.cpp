#include "engine/reclaim/AgeFilter.h"

#include <chrono>
#include <cstdint>

namespace tolm::engine {

std::vector<Reclaimable> filterOlderThan(const std::vector<Reclaimable>& items, int days, TimePoint now) {
    if (days < 1) return items;
    using namespace std::chrono;
    // Whole seconds cannot overflow for any int day count; the time point's
    // own nanosecond range can, and then nothing lies before the cutoff.
    const seconds age(static_cast<std::int64_t>(days) * 86'400);
    const seconds floor = duration_cast<seconds>(TimePoint::min().time_since_epoch()) + seconds(1);
    std::vector<Reclaimable> kept;
    if (duration_cast<seconds>(now.time_since_epoch()) - age <= floor) return kept;
    const TimePoint cutoff = now - duration_cast<TimePoint::duration>(age);
    for (const Reclaimable& item : items)
        if (item.lastModified < cutoff) kept.push_back(item);
    return kept;
}

}  // namespace tolm::engine
