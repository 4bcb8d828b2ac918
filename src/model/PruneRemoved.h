#pragma once
// What removals took away, cut from a survey's results: the tree, the
// reclaimable items and the listed files. Only what a removal was given goes,
// matched by identity as well as by path: a folder made again under the
// listed name after the listed one went (a new node_modules) is another
// item, and stays with everything inside it. Works on the model's own
// results and on a survey's fresh ones before they are shown.
//
// Thread: whichever thread owns the tree (the main thread once a survey is
// in). No file-system access.

#include <memory>
#include <vector>

#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ListedItem.h"
#include "engine/survey/FSNode.h"
#include "engine/survey/ScanInsights.h"
#include "model/RemovedItem.h"

namespace tolm::model {

// Cuts each of `went` (as its removal was given it) out of the results:
// - a folder the tree holds with that identity leaves the tree (its
//   ancestors shrink), its files' bytes and counts by type (as its removal
//   counted them) leave the totals by type, and the items and files listed
//   at or inside it leave their lists;
// - a listed file with that identity leaves the largest files and the disk
//   images, its bytes the folders above it, and its size and count its
//   type's totals;
// - a reclaimable item with that identity the tree does not hold leaves the
//   list, with what is listed inside it;
// - an item its own tool cleaned (toolCleaned) leaves the list of
//   reclaimable items; its folder stays in the tree with what is listed
//   inside it, less what the tool freed (toolFreed): that leaves the folder
//   and every folder above it up to the root. Where inside the folder the
//   tool freed it is not known, so its subfolders leave the tree (to cut)
//   and what remains counts as the folder's own.
// root may be null (no tree yet). The folders cut from the tree are added to
// cut, so a large one can be freed off the window's thread. Returns whether
// anything changed.
bool pruneRemoved(const std::vector<RemovedItem>& went, const std::shared_ptr<engine::FSNode>& root,
                  std::vector<engine::Reclaimable>& items, engine::ScanInsights& insights,
                  std::vector<std::shared_ptr<engine::FSNode>>& cut);

}  // namespace tolm::model
