#pragma once
// What a survey makes of permanent removals that were cut short
// (engine/StagedRemoval.h): what such a removal, no longer under way, left
// under a hidden name goes back under its own name wherever that name is
// free, also in the tree just walked: where its record says, or, where no
// record leads (the folder holding it was moved since, or none could be
// written), in the folder the survey found it in. What cannot go back stays
// listed among the reclaimables, in their own category; what a removal
// still under way stages is neither touched nor listed.
//
// Thread: the thread that owns the tree (the survey's classification job).
// Reads and renames in the file system.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/FSNode.h"
#include "engine/Reclaimable.h"
#include "engine/StagedRemoval.h"

namespace tolm::model {

// Recovers what removals cut short left (engine::recoverStagedRemovals) and
// gives what went back its own name in root's tree.
engine::StagedRecovery recoverIntoTree(const std::shared_ptr<engine::FSNode>& root);

// Settles the items the classifier found under a staged name. One whose
// removal is no longer under way goes back under its own name where it lies
// when that name is free: its nodes in root's tree take the name and are
// classified again (home as the classifier takes it), their items in its
// place. One whose name is taken, or that cannot go back otherwise, stays
// listed. The others (under way, or gone) leave items, and their nodes lose
// the category.
void settleLeftOvers(const std::shared_ptr<engine::FSNode>& root, std::string_view home,
                     const engine::StagedRecovery& recovery, std::vector<engine::Reclaimable>& items);

}  // namespace tolm::model
