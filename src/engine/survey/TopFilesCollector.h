#pragma once
// The largest files of a survey: at most `capacity` (250), kept in arrival
// order. Once full, a newcomer must be strictly larger than the smallest file
// held, which it evicts (the earliest-admitted of equal smallest ones).
//
// Threads: any worker may offer. Every field is guarded by one mutex; the
// threshold (smallest size held once full, 0 before) is also published
// atomically so workers can skip the lock for files that cannot get in.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/survey/LargeFile.h"

namespace tolm::engine {

class TopFilesCollector {
public:
    static constexpr std::int64_t kDefaultCapacity = 250;

    explicit TopFilesCollector(std::int64_t capacity = kDefaultCapacity);

    // Size a file must exceed to have a chance; read without the lock.
    std::int64_t threshold() const { return m_threshold.load(std::memory_order_acquire); }

    // Offers a file of `size` allocated bytes (>= 1) and its identity. `makePath` is called,
    // under the lock, only when the file is large enough to get in.
    template <typename MakePath>
    void offer(MakePath&& makePath, std::int64_t size, TimePoint modified, FileType type,
               const ItemIdentity& identity = {}) {
        std::lock_guard guard(m_lock);
        if (static_cast<std::int64_t>(m_items.size()) >= m_capacity &&
            m_threshold.load(std::memory_order_relaxed) >= size) {
            return;
        }
        m_items.push_back(LargeFile{std::forward<MakePath>(makePath)(), size, modified, type, identity});
        admitted();
    }

    // A copy of the files held, in collector order.
    std::vector<LargeFile> items() const;

private:
    void admitted();  // with m_lock held

    const std::int64_t m_capacity;
    mutable std::mutex m_lock;
    std::vector<LargeFile> m_items;            // guarded by m_lock
    std::atomic<std::int64_t> m_threshold{0};  // written under m_lock
};

}  // namespace tolm::engine
