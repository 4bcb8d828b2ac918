/*
 * Reads CLOCK_MONOTONIC once and returns the seconds plus the nanoseconds as a fraction, 0 on
 * failure.
 */
#include "services/Uptime.h"

#include <time.h>

namespace tolm::services {

double awakeSeconds() {
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace tolm::services
