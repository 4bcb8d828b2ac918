/*
 * Puts what cut-short removals left back under its own name, both on disk and in the surveyed
 * tree, and classifies again whatever that changes. recoverIntoTree applies recoverStagedRemovals'
 * put-backs to the nodes at the staged paths. settleLeftOvers passes every item through settle.
 * settle tries putBackWhereItLies on items of the cut-short category, then settles whatever
 * classifying the affected nodes again finds, recursively.
 */
#include "model/CutShortRemovals.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "engine/removal/StagedRemoval.h"
#include "engine/survey/ReclaimClassifier.h"
#include "model/SurveyTree.h"

namespace tolm::model {
namespace {

constexpr std::string_view kCutShortCategory = "cut_short_removal";

// Settles one item into `settled`; what classifying its nodes again finds
// is settled in turn (an ordinary folder may hold a left-over).
void settle(const std::shared_ptr<engine::FSNode>& root, std::string_view home, engine::Reclaimable&& item,
            std::vector<engine::Reclaimable>& settled) {
    if (item.categoryID != kCutShortCategory) {
        settled.push_back(std::move(item));
        return;
    }
    const engine::PutBackOutcome outcome = engine::putBackWhereItLies(item.path);
    // A put-back that was taken or not done leaves the item listed as found, in the cut-short
    // category.
    if (outcome.result == engine::PutBack::taken || outcome.result == engine::PutBack::notDone) {
        settled.push_back(std::move(item));
        return;
    }
    std::vector<engine::Reclaimable> found;
    for (const std::shared_ptr<engine::FSNode>& node : findNodesByPath(root, item.path)) {
        // Every node at the path loses the category; for outcomes other than done or noRecord
        // nothing is collected, so the item leaves the list.
        node->reclaimCategory = nullptr;
        if (outcome.result == engine::PutBack::done) {
            // Back under its own name, it is what that name makes it.
            node->name = outcome.original;
            engine::ReclaimClassifier::collectReclaimables(*node, home, found);
        } else if (outcome.result == engine::PutBack::noRecord) {
            // An ordinary folder: what lies inside it is what it is.
            for (const std::shared_ptr<engine::FSNode>& child : node->children)
                engine::ReclaimClassifier::collectReclaimables(*child, home, found);
        }
    }
    // Each found item is settled in turn, so a left-over nested inside a classified folder is put
    // back too.
    for (engine::Reclaimable& next : found) settle(root, home, std::move(next), settled);
}

}  // namespace

void recoverIntoTree(const std::shared_ptr<engine::FSNode>& root) {
    const engine::StagedRecovery recovery = engine::recoverStagedRemovals();
    for (const engine::StagedRemoval& removal : recovery.putBack) {
        for (const std::shared_ptr<engine::FSNode>& node : findNodesByPath(root, removal.stagedPath()))
            node->name = removal.original;
    }
}

void settleLeftOvers(const std::shared_ptr<engine::FSNode>& root, std::string_view home,
                     std::vector<engine::Reclaimable>& items) {
    // Without any cut-short item the list is left as is and no rebuild happens.
    if (std::none_of(items.begin(), items.end(),
                     [](const engine::Reclaimable& item) { return item.categoryID == kCutShortCategory; }))
        return;
    std::vector<engine::Reclaimable> settled;
    settled.reserve(items.size());
    for (engine::Reclaimable& item : items) settle(root, home, std::move(item), settled);
    items = std::move(settled);
}

}  // namespace tolm::model
