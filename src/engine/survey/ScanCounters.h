#pragma once
// A survey's running counts and its progress pacing: a message is due each
// time another `emitEvery` entries (files, plus one per folder) have been
// counted. One mutex guards every field; workers update once per folder.

#include <cstdint>
#include <mutex>

namespace tolm::engine {

class ScanCounters {
public:
    static constexpr std::int64_t kDefaultEmitEvery = 20000;

    struct Snapshot {
        std::int64_t files = 0;    // non-folder entries in every folder read
        std::int64_t dirs = 0;     // folders read
        std::int64_t bytes = 0;    // allocated bytes counted
        std::int64_t blocked = 0;  // folders that could not be read
    };

    explicit ScanCounters(std::int64_t emitEvery = kDefaultEmitEvery) : m_emitEvery(emitEvery) {}

    // Counts one folder that was read, with its files and their counted
    // bytes. True when a progress message is due (the pacing restarts); the
    // counts at that moment then go to `dueCounts` when given, read in the
    // same locked step.
    bool addDirectory(std::int64_t files, std::int64_t bytes, Snapshot* dueCounts = nullptr);
    void addBlocked();
    Snapshot snapshot() const;

private:
    const std::int64_t m_emitEvery;
    mutable std::mutex m_lock;
    Snapshot m_counts;             // guarded by m_lock
    std::int64_t m_sinceEmit = 0;  // guarded by m_lock
};

}  // namespace tolm::engine
