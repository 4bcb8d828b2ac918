#pragma once
// One item a removal took, as the removal was given it, with what that
// removal counted of the files inside it by type: what leaves a survey's
// tree leaves its totals by type too. An item its own tool cleaned (npm's
// cache) keeps its folder, with whatever the tool left in it: its listing as
// a reclaimable item goes, as a moved one's does, and what the clean-up
// measured its folder lost leaves the folder's figures.

#include <cstdint>

#include "engine/common/TypeTally.h"
#include "engine/removal/ListedItem.h"

namespace tolm::model {

struct RemovedItem {
    engine::ListedItem listed;
    engine::TypeTotals types{};  // the files inside a folder, by type (engine::RemovalOutcome::typeTotals)
    bool toolCleaned = false;    // cleaned by its own tool: the folder stays, only the item's listing goes
    std::int64_t toolFreed = 0;  // allocated bytes the folder lost to its tool, as measured (toolCleaned)
};

}  // namespace tolm::model
