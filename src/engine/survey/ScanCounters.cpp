/*
 * Keeps a survey's running counts under one mutex and tells the caller when a progress message is
 * due.
 */
#include "engine/survey/ScanCounters.h"

namespace tolm::engine {

bool ScanCounters::addDirectory(std::int64_t files, std::int64_t bytes, Snapshot* dueCounts) {
    std::lock_guard guard(m_lock);
    m_counts.dirs += 1;
    m_counts.files += files;
    m_counts.bytes += bytes;
    // Each folder adds its files plus one: with emitEvery 20000, a folder of 19,999 files counted
    // from zero makes a message due.
    m_sinceEmit += files + 1;
    if (m_sinceEmit >= m_emitEvery) {
        m_sinceEmit = 0;
        if (dueCounts) *dueCounts = m_counts;
        return true;
    }
    return false;
}

void ScanCounters::addBlocked() {
    std::lock_guard guard(m_lock);
    m_counts.blocked += 1;
}

ScanCounters::Snapshot ScanCounters::snapshot() const {
    std::lock_guard guard(m_lock);
    return m_counts;
}

}  // namespace tolm::engine
