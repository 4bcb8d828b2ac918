#pragma once
// The identity of one file across its hard links: the device that holds it
// and its inode number. Devices are full 64-bit dev_t values: truncating them
// would make files on two volumes look like one.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tolm::engine {

struct FileID {
    dev_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileID&, const FileID&) = default;
};

// The identity of a stat result.
inline FileID identityOf(const struct stat& st) { return FileID{st.st_dev, static_cast<std::uint64_t>(st.st_ino)}; }

}  // namespace tolm::engine

template <>
struct std::hash<tolm::engine::FileID> {
    std::size_t operator()(const tolm::engine::FileID& id) const noexcept {
        // Inodes of one device dominate a survey; mix the device in so two
        // devices with overlapping inode ranges still spread.
        std::uint64_t h = id.inode * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(id.device) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};
