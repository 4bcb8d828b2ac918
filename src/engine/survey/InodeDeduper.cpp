/*
 * Records each (device, inode) once per survey.
 */
#include "engine/survey/InodeDeduper.h"

namespace tolm::engine {

bool InodeDeduper::insert(dev_t device, std::uint64_t inode) {
    // Inode 37 uses shard 5 (37 & 15).
    Shard& shard = m_shards[inode & (kShardCount - 1)];
    std::lock_guard guard(shard.lock);
    return shard.seen.insert(FileID{device, inode}).second;
}

}  // namespace tolm::engine
