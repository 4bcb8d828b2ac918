#pragma once
// One file of the largest-files or the disk-image list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/common/FileType.h"
#include "engine/common/TimePoint.h"
#include "engine/removal/ListedItem.h"

namespace tolm::engine {

struct LargeFile {
    std::string path;       // full path, raw bytes
    std::int64_t size = 0;  // allocated bytes
    TimePoint modified{};   // modification time from the directory listing
    FileType type = FileType::other;
    ItemIdentity identity{};  // as the survey listed it; a removal acts only on this file

    // What a removal is told: the file the user saw listed, never through a
    // link (the survey follows none).
    ListedItem listed() const { return ListedItem{path, identity, true}; }

    friend bool operator==(const LargeFile&, const LargeFile&) = default;
};

}  // namespace tolm::engine

template <>
struct std::hash<tolm::engine::LargeFile> {
    std::size_t operator()(const tolm::engine::LargeFile& file) const noexcept {
        std::size_t h = std::hash<std::string>()(file.path);
        h ^= std::hash<std::int64_t>()(file.size) + 0x9E3779B9u + (h << 6) + (h >> 2);
        h ^= std::hash<std::int64_t>()(file.modified.time_since_epoch().count()) + 0x9E3779B9u + (h << 6) + (h >> 2);
        h ^= static_cast<std::size_t>(file.type) + 0x9E3779B9u + (h << 6) + (h >> 2);
        return h;
    }
};
