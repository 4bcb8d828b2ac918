#pragma once
// The clean-up of reclaimable items: which items run, on how many threads,
// and which share one run of a tool. Every folder goes to the remover it is
// given, which in the application is the one removal path (AppBackend::remove);
// a command item is checked as a removal would be (engine::Cleaner::
// checkCommand), then runs its owner's tool through the engine
// (engine::Cleaner::runCommand), from "/", on the folder that was checked.
// One record per item.
//
// Thread: runCleaner blocks its caller until every item is done; the work
// runs on a few worker threads (bounded by the machine's processors, joined
// before return), each touching only its own item's folder or child process.
// Failure: never throws; each item fails on its own and says why.

#include <string>
#include <vector>

#include "engine/reclaim/ChildProcess.h"
#include "engine/reclaim/Cleaner.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/SafeRemoval.h"

namespace tolm::model {

// How a clean-up removes: to the Trash or for good, under which rules, and
// which programs run now (an item a running program holds, by
// engine::Cleaner::holderOf, is left alone).
struct CleanupRequest {
    bool hardDelete = false;
    engine::RemovalRules rules;
    engine::ProcessSnapshot running;
};

// Cleans every item: remove takes each trash-method folder, in the Trash
// mode, or for good with hardDelete, under the request's rules; command items
// run their tool either way. A folder keeps the remover's outcome (refused
// with the rule's reason, failed with the system's); a command item its
// check refuses keeps that refusal and runs nothing; an item a running
// program holds is left alone (engine::Cleaner::heldBy, the program named as
// the user knows it: model/HolderName.h). Records come in the
// order the items finished. Items repeating an earlier item's id are dropped
// (the first is kept); command items with the same tool and arguments are
// each checked, share one run of the tool and each get its record. launcher
// starts the tools (tests pass a fake), with the rules' cancel flag as the
// request's stop: a quit ends a tool still running. remove is called from
// several threads at once.
std::vector<engine::Cleaner::Record> runCleaner(const std::vector<engine::Reclaimable>& items,
                                                const CleanupRequest& request, const engine::ItemRemover& remove,
                                                const engine::ChildLauncher& launcher = engine::runChild);

// The work for one item, on the calling thread. Once the rules' cancel flag
// is raised, it fails at once: no removal begins and no tool starts.
engine::Cleaner::Record cleanItem(const engine::Reclaimable& item, const CleanupRequest& request,
                                  const engine::ItemRemover& remove,
                                  const engine::ChildLauncher& launcher = engine::runChild);

}  // namespace tolm::model
