#pragma once
// The survey's reclaimable items as the Reclaim screen and its clean-up take
// them: a list in the survey's order that may name one id twice (a folder
// inside two overlapping scan roots). Whatever is derived from it keeps the
// first and drops the repeats, so an item is listed, counted and removed once.
//
// Thread: any; pure functions.

#include <vector>

#include "engine/reclaim/Reclaimable.h"

namespace tolm::model {

using ReclaimItems = std::vector<engine::Reclaimable>;

// The items in list order with each id kept once (its first occurrence).
ReclaimItems distinctByID(const ReclaimItems& items);

}  // namespace tolm::model
