/*
 * Connects the developer clean-up model to the system: running programs come from a process
 * snapshot, item sizes from engine::sizeOfItem, and the clock from system_clock.
 * runningConflictsIn maps the id of each item a running program holds to that program's name.
 * system() puts these into a Backend whose clean-up part carries the given preparer and Trash
 * figures.
 */
#include <chrono>

#include "engine/reclaim/Cleaner.h"
#include "engine/reclaim/ItemSize.h"
#include "engine/removal/ProcessSnapshot.h"
#include "model/DevCleanupModel.h"
#include "model/HolderName.h"

namespace tolm::model {

std::unordered_map<std::string, std::string> runningConflictsIn(const ReclaimItems& items,
                                                                const engine::ProcessSnapshot& running) {
    std::unordered_map<std::string, std::string> conflicts;
    for (const engine::Reclaimable& item : items) {
        // emplace keeps the first holder name for an id listed twice.
        if (const auto holder = engine::Cleaner::holderOf(item, running))
            conflicts.emplace(item.id, holderName(*holder));
    }
    return conflicts;
}

DevCleanupModel::Backend DevCleanupModel::Backend::system(std::function<ReclaimCleanup(bool hardDelete)> prepareCleanup,
                                                          TrashFigures* trash,
                                                          std::function<engine::ProcessSnapshot()> takeSnapshot) {
    Backend backend;
    backend.now = [] { return std::chrono::system_clock::now(); };
    // A test can pass its own snapshot source; without one, every call reads the live process
    // list.
    if (!takeSnapshot) takeSnapshot = [] { return engine::ProcessSnapshot::take(); };
    backend.runningConflicts = [takeSnapshot = std::move(takeSnapshot)](const ReclaimItems& items) {
        // No item, nothing to hold: a list a clean-up emptied costs the
        // window's thread no look at /proc.
        if (items.empty()) return std::unordered_map<std::string, std::string>{};
        return runningConflictsIn(items, takeSnapshot());
    };
    backend.cleanup.prepareCleanup = std::move(prepareCleanup);
    backend.cleanup.sizeOfItem = [](const std::string& path, const engine::CancelFlag* stop) {
        return engine::sizeOfItem(path, stop);
    };
    backend.cleanup.trash = trash;
    return backend;
}

}  // namespace tolm::model
