#pragma once
// A clean-up of reclaimable items (Reclaim's review, the quick clean-up) in
// the register of removals under way: its items are held there for the
// length of its run, so every screen shows them busy and no second removal
// takes them meanwhile; an item that a removal under way already holds, or
// that holds one, is refused untouched; a folder that went leaves the
// survey's results when the run is over.
//
// Thread: the main thread (the clean-up itself runs in between, elsewhere).

#include <vector>

#include "engine/Cleaner.h"
#include "engine/Reclaimable.h"
#include "model/RemovalRegister.h"

namespace tolm::model {

struct HeldCleanup {
    std::vector<engine::Reclaimable> going;        // the items to clean, in the order given
    std::vector<engine::Cleaner::Record> refused;  // "PATH is already being moved.", untouched
    RemovalRegister::Ticket ticket = 0;
};

// Holds items in removals, but those a removal under way holds (or that
// hold one). Without a register every item goes.
HeldCleanup holdCleanup(RemovalRegister* removals, std::vector<engine::Reclaimable> items);

// The run is over: each folder that went (to the Trash or for good) leaves
// the survey's results; an item its tool cleaned leaves the reclaimable
// items only (the tool leaves its folder); then the items are let go.
void releaseCleanup(RemovalRegister* removals, RemovalRegister::Ticket ticket,
                    const std::vector<engine::Cleaner::Record>& records);

}  // namespace tolm::model
