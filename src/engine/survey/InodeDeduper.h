#pragma once
// The hard-linked files a survey has already counted, keyed by (device,
// inode), so each one's bytes are counted once across the whole survey.
// Split into 16 independently locked shards by the inode's low bits, so
// workers meeting different files rarely wait for each other.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "engine/common/FileID.h"

namespace tolm::engine {

class InodeDeduper {
public:
    static constexpr std::size_t kShardCount = 16;

    // True when (device, inode) had not been seen in this survey (and records
    // it); false when it was counted before. Any thread; takes one shard lock.
    bool insert(dev_t device, std::uint64_t inode);

private:
    struct alignas(64) Shard {
        std::mutex lock;
        std::unordered_set<FileID> seen;  // guarded by lock
    };
    std::array<Shard, kShardCount> m_shards;
};

}  // namespace tolm::engine
