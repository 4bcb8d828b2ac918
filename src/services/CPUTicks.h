#pragma once
// The processors' cumulative time in each state since start-up, from the
// first line of /proc/stat, and the load between two such readings.
//
// Thread: any; one small file read per call, no state (the caller keeps the
// previous reading).
// Failure: an unreadable counter file gives no reading and a load of 0.

#include <optional>
#include <string>

namespace tolm::services {

// Clock ticks summed over all processors.
struct CPUTicks {
    double user = 0;    // user (guest time included, as the kernel counts it)
    double system = 0;  // system, interrupt, soft interrupt and stolen time
    double idle = 0;    // idle and waiting for input/output
    double nice = 0;    // user time of lowered-priority processes
};

// Reads the aggregate "cpu" line of /proc/stat below root.
std::optional<CPUTicks> readCPUTicks(const std::string& root = "/");

struct CPUSample {
    double load = 0;                // busy share of the time since previous, 0 to 1
    std::optional<CPUTicks> ticks;  // the new reading to keep; none when the read failed
};

// The load between previous and now: 0 without a previous reading, without a
// new one, or when no tick passed.
CPUSample sampleCPUUsage(const std::optional<CPUTicks>& previous, const std::string& root = "/");

// The load between two readings: busy ticks (user + system + nice) gained over
// all ticks gained, clamped to 0...1; 0 when no tick passed.
double cpuLoad(const CPUTicks& before, const CPUTicks& now);

}  // namespace tolm::services
