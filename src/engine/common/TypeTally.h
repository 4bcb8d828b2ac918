#pragma once
// Per-type totals: allocated bytes and number of files of one FileType.

#include <array>
#include <cstdint>
#include <map>

#include "engine/common/FileType.h"

namespace tolm::engine {

struct TypeTally {
    std::int64_t bytes = 0;  // allocated bytes
    std::int64_t count = 0;  // files

    friend bool operator==(const TypeTally&, const TypeTally&) = default;
};

// Totals of the types that occurred; a missing type reads as 0 bytes, 0 files.
using TypeTotals = std::map<FileType, TypeTally>;

// The tally of `type` in `totals`, zero when absent.
inline TypeTally tallyOf(const TypeTotals& totals, FileType type) {
    const auto it = totals.find(type);
    return it == totals.end() ? TypeTally{} : it->second;
}

// One folder's totals while its files are counted: a fixed array indexed by
// FileType, so counting a file never allocates. A type with count 0 did not
// occur.
struct LocalTypeTallies {
    std::array<TypeTally, kAllFileTypes.size()> byType{};

    void add(FileType type, std::int64_t bytes) {
        TypeTally& tally = byType[static_cast<std::size_t>(type)];
        tally.bytes += bytes;
        tally.count += 1;
    }
    bool empty() const {
        for (const TypeTally& tally : byType) {
            if (tally.count != 0) return false;
        }
        return true;
    }
};

// The types of local that occurred, as totals.
inline TypeTotals totalsOf(const LocalTypeTallies& local) {
    TypeTotals totals;
    for (std::size_t i = 0; i < local.byType.size(); ++i) {
        if (local.byType[i].count != 0) totals[static_cast<FileType>(i)] = local.byType[i];
    }
    return totals;
}

}  // namespace tolm::engine
