#pragma once
// Finds the reclaimable folders of a finished survey tree: one pre-order
// walk that marks each matched folder with its category and lists it, and
// never looks inside a matched folder.
//
// Thread: one background thread that owns the tree meanwhile (the tree has
// no lock). Nothing is reported; a failed disk probe counts as "no match".

#include <optional>
#include <string_view>
#include <vector>

#include "engine/reclaim/ReclaimMethod.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/survey/FSNode.h"

namespace tolm::engine::ReclaimClassifier {

struct Match {
    const ReclaimCategory* category = nullptr;
    ReclaimMethod method;
    TimePoint ageDate{};
};

// Classifies node and its descendants in pre-order (a match before anything
// below it, siblings in child order), setting reclaimCategory on each match
// and appending one Reclaimable per match to items. home: the user's home
// folder without a trailing "/". Walks with an explicit stack. Tests
// nothing for the Trash: the survey leaves the Trash folders below its scan
// roots out of the tree (ParallelWalker::setTrash).
void collectReclaimables(FSNode& node, std::string_view home, std::vector<Reclaimable>& items);

// The first rule that holds for node, or none. path is node.path(), passed
// in so the walk builds each path once.
std::optional<Match> classify(const FSNode& node, std::string_view path, std::string_view home);
std::optional<Match> classify(const FSNode& node, std::string_view home);

}  // namespace tolm::engine::ReclaimClassifier
