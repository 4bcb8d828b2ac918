#pragma once
// The fixed categories a reclaimable folder falls into. Rows are
// compile-time data with static lifetime, so a `const ReclaimCategory*`
// stays valid for the whole process.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "engine/reclaim/ReclaimSafety.h"

namespace tolm::engine {

struct ReclaimCategory {
    std::string_view id;           // unique, lower snake case
    std::string_view displayName;  // shown to the user
    ReclaimSafety safety;          // grade of every item of the category
    std::string_view note;         // one line shown with the category
    bool stopRecursion;            // no further matches inside a matched folder
    bool appScoped;                // an application's own data: check it is not running

    // Categories are identified by id alone.
    friend bool operator==(const ReclaimCategory& a, const ReclaimCategory& b) { return a.id == b.id; }
};

// Every row of the table, in table order.
std::span<const ReclaimCategory> allReclaimCategories();

// The table keyed by id; built once on first use (thread-safe), read-only after.
const std::unordered_map<std::string_view, const ReclaimCategory*>& categoriesByID();

// The category with this id, or nullptr.
const ReclaimCategory* findCategory(std::string_view id);

}  // namespace tolm::engine

template <>
struct std::hash<tolm::engine::ReclaimCategory> {
    std::size_t operator()(const tolm::engine::ReclaimCategory& category) const noexcept {
        return std::hash<std::string_view>()(category.id);
    }
};
