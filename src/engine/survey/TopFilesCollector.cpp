#include "engine/survey/TopFilesCollector.h"

#include <algorithm>

namespace tolm::engine {

TopFilesCollector::TopFilesCollector(std::int64_t capacity) : m_capacity(capacity) {
    // The kept files plus one newcomer: admissions never reallocate.
    m_items.reserve(static_cast<std::size_t>(capacity) + 1);
}

void TopFilesCollector::admitted() {
    const auto count = static_cast<std::int64_t>(m_items.size());
    if (count - 1 == m_capacity) {
        // Evict the first smallest; the newcomer is larger, so never itself.
        auto smallest = m_items.begin();
        for (auto it = m_items.begin() + 1; it != m_items.end(); ++it) {
            if (it->size < smallest->size) smallest = it;
        }
        m_items.erase(smallest);
    }
    if (static_cast<std::int64_t>(m_items.size()) == m_capacity) {
        std::int64_t smallest = m_items.front().size;
        for (const LargeFile& file : m_items) smallest = std::min(smallest, file.size);
        m_threshold.store(smallest, std::memory_order_release);
    }
}

std::vector<LargeFile> TopFilesCollector::items() const {
    std::lock_guard guard(m_lock);
    return m_items;
}

}  // namespace tolm::engine
