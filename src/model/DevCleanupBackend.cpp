#include <chrono>

#include "engine/Cleaner.h"
#include "engine/ItemSize.h"
#include "engine/ProcessSnapshot.h"
#include "model/DevCleanupModel.h"
#include "model/PrivacyTraceTable.h"

namespace tolm::model {

std::unordered_map<std::string, std::string> runningConflictsIn(const ReclaimItems& items,
                                                                const engine::ProcessSnapshot& running) {
    std::unordered_map<std::string, std::string> conflicts;
    for (const engine::Reclaimable& item : items) {
        auto holder = engine::Cleaner::holderOf(item, running);
        if (!holder) continue;
        // A browser is named as the Privacy screen names it ("Chrome", not
        // its folder "google-chrome"); another program by the application
        // its folder belongs to ("VS Code" for "Code"), else as the folder on
        // the item's path reads ("Signal"), not as the process happens to
        // spell it ("code", "signal-desktop"); a program with a file open
        // inside the item by its own name.
        std::string name(privacyAppRunningAs(holder->program));
        if (name.empty()) name = engine::Cleaner::applicationOfFolder(holder->folder);
        if (name.empty()) name = std::move(holder->folder.empty() ? holder->program : holder->folder);
        conflicts.emplace(item.id, std::move(name));
    }
    return conflicts;
}

DevCleanupModel::Backend DevCleanupModel::Backend::system(std::function<ReclaimCleanup(bool hardDelete)> prepareCleanup,
                                                          TrashFigures* trash,
                                                          std::function<engine::ProcessSnapshot()> takeSnapshot) {
    Backend backend;
    backend.now = [] { return std::chrono::system_clock::now(); };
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
