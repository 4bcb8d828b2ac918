#include "model/CutShortRemovals.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/PathText.h"
#include "engine/ReclaimClassifier.h"
#include "model/SurveyTree.h"

namespace tolm::model {
namespace {

constexpr std::string_view kCutShortCategory = "cut_short_removal";

bool stagesAt(const std::vector<engine::StagedRemoval>& removals, const std::string& path) {
    return std::any_of(removals.begin(), removals.end(),
                       [&](const engine::StagedRemoval& removal) { return removal.stagedPath() == path; });
}

enum class Settled { listed, dropped, putBack };

Settled settle(const engine::StagedRecovery& recovery, const std::string& path) {
    // Its record led here, and its name was taken a moment ago.
    if (stagesAt(recovery.leftOver, path)) return Settled::listed;
    if (stagesAt(recovery.running, path) || stagesAt(recovery.putBack, path)) return Settled::dropped;
    switch (engine::putBackWhereItLies(path)) {
        case engine::PutBack::done: return Settled::putBack;
        case engine::PutBack::taken:
        case engine::PutBack::notDone: return Settled::listed;
        case engine::PutBack::gone:
        case engine::PutBack::underWay: break;
    }
    return Settled::dropped;
}

}  // namespace

engine::StagedRecovery recoverIntoTree(const std::shared_ptr<engine::FSNode>& root) {
    engine::StagedRecovery recovery = engine::recoverStagedRemovals();
    for (const engine::StagedRemoval& removal : recovery.putBack) {
        for (const std::shared_ptr<engine::FSNode>& node : findNodesByPath(root, removal.stagedPath()))
            node->name = removal.original;
    }
    return recovery;
}

void settleLeftOvers(const std::shared_ptr<engine::FSNode>& root, std::string_view home,
                     const engine::StagedRecovery& recovery, std::vector<engine::Reclaimable>& items) {
    if (std::none_of(items.begin(), items.end(),
                     [](const engine::Reclaimable& item) { return item.categoryID == kCutShortCategory; }))
        return;
    std::vector<engine::Reclaimable> settled;
    settled.reserve(items.size());
    for (engine::Reclaimable& item : items) {
        if (item.categoryID != kCutShortCategory) {
            settled.push_back(std::move(item));
            continue;
        }
        const Settled outcome = settle(recovery, item.path);
        if (outcome == Settled::listed) {
            settled.push_back(std::move(item));
            continue;
        }
        const std::optional<std::string_view> original = engine::originalNameIn(engine::lastComponent(item.path));
        for (const std::shared_ptr<engine::FSNode>& node : findNodesByPath(root, item.path)) {
            node->reclaimCategory = nullptr;
            if (outcome != Settled::putBack || !original) continue;
            // Back under its own name, it is what that name makes it.
            node->name = std::string(*original);
            engine::ReclaimClassifier::collectReclaimables(*node, home, settled);
        }
    }
    items = std::move(settled);
}

}  // namespace tolm::model
