#pragma once
// The user's own ticks in the Reclaim screen, kept by the clean-up model for
// the whole run: they outlive a visit to the screen and the survey that a
// clean-up starts. Developer mode ticks items, keyed by path; Normal mode
// ticks categories, keyed by id. Only what the user chose is kept: an item
// never chosen takes its default (ticked unless graded "review"); a category
// never chosen takes the default its caller gives. Nothing is written to
// disk. Main thread only.

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/reclaim/ReclaimCategory.h"
#include "engine/reclaim/Reclaimable.h"

namespace tolm::model {

class ReclaimTicks {
public:
    // The user's tick of the item at path; none when never chosen.
    std::optional<bool> itemChoice(const std::string& path) const;
    void chooseItem(const std::string& path, bool ticked);
    // The user's choice, else the default.
    bool itemTicked(const engine::Reclaimable& item) const;

    std::optional<bool> categoryChoice(const std::string& id) const;
    void chooseCategory(const std::string& id, bool ticked);
    // The user's choice, else byDefault.
    bool categoryTicked(const engine::ReclaimCategory& category, bool byDefault) const;

private:
    std::unordered_map<std::string, bool> m_items;
    std::unordered_map<std::string, bool> m_categories;
};

}  // namespace tolm::model
