/*
 * Remembers the user's explicit ticks for items and categories, keyed by string, and falls back to
 * a default where no choice was recorded.
 */
#include "model/ReclaimTicks.h"

namespace tolm::model {
namespace {

std::optional<bool> lookUp(const std::unordered_map<std::string, bool>& choices, const std::string& key) {
    const auto it = choices.find(key);
    // An absent key gives nullopt, which lets callers tell "never chosen" from "chosen unticked".
    if (it == choices.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<bool> ReclaimTicks::itemChoice(const std::string& path) const { return lookUp(m_items, path); }

void ReclaimTicks::chooseItem(const std::string& path, bool ticked) { m_items[path] = ticked; }

bool ReclaimTicks::itemTicked(const engine::Reclaimable& item) const {
    // Unchosen items default by safety: anything not marked review starts ticked, a review item
    // starts unticked.
    return itemChoice(item.id).value_or(item.safety != engine::ReclaimSafety::review);
}

std::optional<bool> ReclaimTicks::categoryChoice(const std::string& id) const { return lookUp(m_categories, id); }

void ReclaimTicks::chooseCategory(const std::string& id, bool ticked) { m_categories[id] = ticked; }

bool ReclaimTicks::categoryTicked(const engine::ReclaimCategory& category, bool byDefault) const {
    // With no recorded choice for the category, the caller's byDefault decides.
    return categoryChoice(std::string(category.id)).value_or(byDefault);
}

}  // namespace tolm::model
