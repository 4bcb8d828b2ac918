/*
 * Collects disk images from any worker under one mutex.
 */
#include "engine/survey/DiskImageCollector.h"

#include <utility>

namespace tolm::engine {

void DiskImageCollector::append(LargeFile file) {
    std::lock_guard guard(m_lock);
    m_items.push_back(std::move(file));
}

std::vector<LargeFile> DiskImageCollector::items() const {
    std::lock_guard guard(m_lock);
    // Returns a copy, so readers never hold the lock.
    return m_items;
}

}  // namespace tolm::engine
