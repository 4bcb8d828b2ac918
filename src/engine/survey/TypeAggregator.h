#pragma once
// A survey's totals by file type. Workers count a folder locally and merge
// once per folder; one mutex guards the totals.

#include <mutex>

#include "engine/common/TypeTally.h"

namespace tolm::engine {

class TypeAggregator {
public:
    // Adds one folder's tallies; an empty set takes no lock. Any thread.
    void merge(const LocalTypeTallies& local);
    // A copy of the totals (only types that occurred).
    TypeTotals totals() const;

private:
    mutable std::mutex m_lock;
    TypeTotals m_totals;  // guarded by m_lock
};

}  // namespace tolm::engine
