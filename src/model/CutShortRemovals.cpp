#include "model/CutShortRemovals.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/PathText.h"
#include "model/SurveyTree.h"

namespace tolm::model {
namespace {

constexpr std::string_view kCutShortCategory = "cut_short_removal";

bool stagesAt(const std::vector<engine::StagedRemoval>& removals, const std::string& path) {
    return std::any_of(removals.begin(), removals.end(),
                       [&](const engine::StagedRemoval& removal) { return removal.stagedPath() == path; });
}

// Left by a removal for good: one whose item could not go back, or, without
// a record, one whose process has ended.
bool leftOver(const engine::StagedRecovery& recovery, const std::string& path) {
    if (stagesAt(recovery.leftOver, path)) return true;
    if (stagesAt(recovery.running, path) || stagesAt(recovery.putBack, path)) return false;
    const std::optional<pid_t> stager = engine::stagerOf(engine::lastComponent(path));
    return stager && !engine::stagerRunning(*stager);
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

void keepLeftOversOnly(const std::shared_ptr<engine::FSNode>& root, const engine::StagedRecovery& recovery,
                       std::vector<engine::Reclaimable>& items) {
    std::erase_if(items, [&](const engine::Reclaimable& item) {
        if (item.categoryID != kCutShortCategory || leftOver(recovery, item.path)) return false;
        for (const std::shared_ptr<engine::FSNode>& node : findNodesByPath(root, item.path))
            node->reclaimCategory = nullptr;
        return true;
    });
}

}  // namespace tolm::model
