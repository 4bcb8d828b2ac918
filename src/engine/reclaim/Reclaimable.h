#pragma once
// One folder the user may remove, as the classifier found it in a survey.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/common/TimePoint.h"
#include "engine/reclaim/ReclaimMethod.h"
#include "engine/reclaim/ReclaimSafety.h"
#include "engine/removal/ListedItem.h"

namespace tolm::engine {

struct Reclaimable {
    std::string id;          // identity: the same text as path
    std::string path;        // full path of the folder, raw bytes
    std::int64_t size = 0;   // allocated bytes, as the survey measured them
    std::string categoryID;  // id of its ReclaimCategory
    ReclaimSafety safety = ReclaimSafety::review;
    ReclaimMethod method;
    TimePoint lastModified{};  // the date the age filter compares against
    ItemIdentity identity{};   // the folder as the survey saw it

    // What a removal is told: the folder the user saw listed, never through
    // a link (the survey follows none).
    ListedItem listed() const { return ListedItem{path, identity, true}; }

    // Items are identified by id alone: the same path is the same item.
    friend bool operator==(const Reclaimable& a, const Reclaimable& b) { return a.id == b.id; }
};

}  // namespace tolm::engine

template <>
struct std::hash<tolm::engine::Reclaimable> {
    std::size_t operator()(const tolm::engine::Reclaimable& item) const noexcept {
        return std::hash<std::string>()(item.id);
    }
};
