#pragma once
// What a survey makes of permanent removals that were cut short
// (engine/removal/StagedRemoval.h): what such a removal, no longer under way, left
// under a hidden name goes back under its own name wherever that name is
// free, also in the tree just walked: where its record says, or wherever
// the survey found the item its record was written for (the folder holding
// it was moved since). What cannot go back stays listed among the
// reclaimables, in their own category. A folder no record leads to is an
// ordinary folder, whatever its name looks like: neither renamed nor listed
// as left from a deletion, and classified inside like any other. What a
// removal still under way stages is neither touched nor listed.
//
// Thread: the thread that owns the tree (the survey's classification job).
// Reads and renames in the file system.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/reclaim/Reclaimable.h"
#include "engine/survey/FSNode.h"

namespace tolm::model {

// Recovers what removals cut short left where their records say
// (engine::recoverStagedRemovals) and gives what went back its own name in
// root's tree.
void recoverIntoTree(const std::shared_ptr<engine::FSNode>& root);

// Settles the items the classifier found under a staged-looking name
// (engine::putBackWhereItLies). One a record leads to whose removal is no
// longer under way goes back under its own name where it lies when that
// name is free: its nodes in root's tree take the name and are classified
// again (home as the classifier takes it), their items in its place. One
// whose name is taken, or that cannot go back otherwise, stays listed. One
// no record leads to loses the category, and what lies inside it is
// classified in its place. The others (under way, or gone) leave items, and
// their nodes lose the category.
void settleLeftOvers(const std::shared_ptr<engine::FSNode>& root, std::string_view home,
                     std::vector<engine::Reclaimable>& items);

}  // namespace tolm::model
