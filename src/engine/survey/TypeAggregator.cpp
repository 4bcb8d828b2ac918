/*
 * Folds each folder's type tallies into the shared totals under one mutex, and hands out copies.
 */
#include "engine/survey/TypeAggregator.h"

namespace tolm::engine {

void TypeAggregator::merge(const LocalTypeTallies& local) {
    if (local.empty()) return;
    std::lock_guard guard(m_lock);
    for (std::size_t i = 0; i < local.byType.size(); ++i) {
        const TypeTally& tally = local.byType[i];
        // Skipping unused types keeps the totals to types that occurred.
        if (tally.count == 0) continue;
        TypeTally& total = m_totals[static_cast<FileType>(i)];
        total.bytes += tally.bytes;
        total.count += tally.count;
    }
}

TypeTotals TypeAggregator::totals() const {
    std::lock_guard guard(m_lock);
    return m_totals;
}

}  // namespace tolm::engine
