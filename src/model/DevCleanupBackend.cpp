#include <chrono>

#include "engine/Cleaner.h"
#include "engine/ItemSize.h"
#include "engine/ProcessSnapshot.h"
#include "model/DevCleanupModel.h"

namespace tolm::model {

std::unordered_map<std::string, std::string> runningConflictsIn(const ReclaimItems& items,
                                                                const engine::ProcessSnapshot& running) {
    std::unordered_map<std::string, std::string> conflicts;
    for (const engine::Reclaimable& item : items) {
        const auto program = engine::Cleaner::runningConflict(item, running);
        if (!program) continue;
        // Named as the folder on the item's path reads ("Code"), not as the
        // process happens to spell it ("code").
        std::string name = *program;
        size_t start = 0;
        while (start < item.path.size()) {
            const size_t end = item.path.find('/', start);
            const std::string_view part =
                std::string_view(item.path).substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (end != std::string::npos && engine::sameProgramName(part, *program)) {
                name = std::string(part);
                break;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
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
        return runningConflictsIn(items, takeSnapshot());
    };
    backend.prepareCleanup = std::move(prepareCleanup);
    backend.sizeOfItem = [](const std::string& path) { return engine::sizeOfItem(path); };
    backend.trash = trash;
    return backend;
}

}  // namespace tolm::model
