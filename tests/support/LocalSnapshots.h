#pragma once
#include <chrono>

#include "services/LocalSnapshot.h"

namespace tolm::test {

// A listed snapshot: its number, whether it may be removed, whether an
// update made it, and its age in days (none when daysAgo is negative).
inline services::LocalSnapshot snapshot(const char* number, bool purgeable, bool osUpdate = false, int daysAgo = -1) {
    services::LocalSnapshot s;
    s.name = number;
    s.purgeable = purgeable;
    s.isOSUpdate = osUpdate;
    if (daysAgo >= 0) s.date = std::chrono::system_clock::now() - std::chrono::hours(24 * daysAgo);
    return s;
}

}  // namespace tolm::test
