#pragma once
// One item a removal took, as the removal was given it, with what that
// removal counted of the files inside it by type: what leaves a survey's
// tree leaves its totals by type too.

#include "engine/ListedItem.h"
#include "engine/TypeTally.h"

namespace tolm::model {

struct RemovedItem {
    engine::ListedItem listed;
    engine::TypeTotals types{};  // the files inside a folder, by type (engine::RemovalOutcome::typeTotals)
};

}  // namespace tolm::model
