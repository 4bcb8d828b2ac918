#pragma once
// The Reclaim screen's age setting: keep only the items nobody has touched
// for a while.

#include <vector>

#include "engine/common/TimePoint.h"
#include "engine/reclaim/Reclaimable.h"

namespace tolm::engine {

// The items whose lastModified lies strictly before now - days x 86,400 s,
// in the order given; days below 1 keeps every item. Exact to the
// nanosecond (no rounding at the boundary). Pure; any thread.
std::vector<Reclaimable> filterOlderThan(const std::vector<Reclaimable>& items, int days, TimePoint now);

}  // namespace tolm::engine
