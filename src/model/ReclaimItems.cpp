/*
 * Keeps each id's first item in list order and drops its later repeats.
 */
#include "model/ReclaimItems.h"

#include <string_view>
#include <unordered_set>

namespace tolm::model {

ReclaimItems distinctByID(const ReclaimItems& items) {
    ReclaimItems distinct;
    distinct.reserve(items.size());
    // The set holds views into items' ids, valid only while items lives.
    std::unordered_set<std::string_view> seen;
    seen.reserve(items.size());
    for (const engine::Reclaimable& item : items) {
        if (seen.insert(item.id).second) distinct.push_back(item);
    }
    return distinct;
}

}  // namespace tolm::model
