#pragma once
// Points in time as the engine records them: file modification times from
// the directory listing (nanosecond resolution) and the start of a survey.

#include <chrono>
#include <cstdint>

namespace tolm::engine {

using TimePoint = std::chrono::system_clock::time_point;

// A time point from whole seconds and nanoseconds since the Unix epoch.
inline TimePoint timePointFrom(std::int64_t seconds, std::int64_t nanoseconds = 0) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(seconds) +
                                                                     std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace tolm::engine
