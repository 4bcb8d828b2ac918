#pragma once
// A clean-up of reclaimable items (Reclaim's review, the quick clean-up) in
// the register of removals under way: its items are held there for the
// length of its run, so every screen shows them busy and no second removal
// takes them meanwhile; an item that a removal under way stands in the way
// of is refused untouched (RemovalRegister::refusal); a folder that went
// leaves the survey's results when the run is over.
//
// Thread: the main thread (the clean-up itself runs in between, elsewhere).

#include <optional>
#include <vector>

#include "engine/reclaim/Cleaner.h"
#include "engine/reclaim/Reclaimable.h"
#include "model/RemovalRegister.h"

namespace tolm::model {

struct HeldCleanup {
    std::vector<engine::Reclaimable> going;  // the items to clean, in the order given
    // One per item given: its refusal, untouched; none for the items going.
    std::vector<std::optional<engine::Cleaner::Record>> answered;
    RemovalRegister::Ticket ticket = 0;
};

// Holds items in removals, but those a removal under way stands in the way
// of: to the Trash, or for good with hardDelete; an item its own tool
// cleans goes for good either way. Without a register every item goes.
HeldCleanup holdCleanup(RemovalRegister* removals, std::vector<engine::Reclaimable> items, bool hardDelete);

// The run is over: each folder that went (to the Trash or for good) leaves
// the survey's results; an item its tool cleaned leaves the reclaimable
// items, and what its folder lost the folder's figures (the tool leaves the
// folder); then the items are let go.
// Returns every item's record: the refused ones in their places among the
// items given, the run's own records (ran) in the other places in the order
// they come.
std::vector<engine::Cleaner::Record> releaseCleanup(RemovalRegister* removals, RemovalRegister::Ticket ticket,
                                                    std::vector<std::optional<engine::Cleaner::Record>> answered,
                                                    std::vector<engine::Cleaner::Record> ran);

}  // namespace tolm::model
