#pragma once
// What a survey makes of permanent removals that were cut short
// (engine/StagedRemoval.h): what their process, now ended, left under a
// hidden name goes back under its own name, also in the tree just walked;
// what cannot (its name is taken) stays listed among the reclaimables, in
// their own category; and what a removal still under way stages is neither
// touched nor listed.
//
// Thread: the thread that owns the tree (the survey's classification job).
// Reads and renames in the file system.

#include <memory>
#include <vector>

#include "engine/FSNode.h"
#include "engine/Reclaimable.h"
#include "engine/StagedRemoval.h"

namespace tolm::model {

// Recovers what removals cut short left (engine::recoverStagedRemovals) and
// gives what went back its own name in root's tree.
engine::StagedRecovery recoverIntoTree(const std::shared_ptr<engine::FSNode>& root);

// Of the items the classifier found under a staged name, keeps those a
// removal left for good: whose process has ended and that did not go back.
// The others leave items, and their nodes in root's tree lose the category.
void keepLeftOversOnly(const std::shared_ptr<engine::FSNode>& root, const engine::StagedRecovery& recovery,
                       std::vector<engine::Reclaimable>& items);

}  // namespace tolm::model
