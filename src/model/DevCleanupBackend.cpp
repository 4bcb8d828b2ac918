#include <chrono>

#include "engine/Cleaner.h"
#include "engine/ItemSize.h"
#include "engine/RunningApplications.h"
#include "model/DevCleanupModel.h"
#include "services/TrashService.h"

namespace tolm::model {

DevCleanupModel::Backend DevCleanupModel::Backend::system(std::function<std::vector<std::string>()> keptFolders) {
    Backend backend;
    backend.now = [] { return std::chrono::system_clock::now(); };
    backend.runningConflicts = [](const ReclaimItems& items) {
        std::unordered_map<std::string, std::string> conflicts;
        const std::vector<std::string> running = engine::runningApplicationNames();
        for (const engine::Reclaimable& item : items) {
            if (auto name = engine::Cleaner::runningConflict(item, running)) conflicts.emplace(item.id, *name);
        }
        return conflicts;
    };
    backend.keptFolders = std::move(keptFolders);
    backend.refusal = [](const std::string&, const std::vector<std::string>&) { return 0; };
    backend.clean = [](const ReclaimItems& items, bool hardDelete) {
        return engine::Cleaner::runCleaner(items, hardDelete);
    };
    backend.sizeOfItem = [](const std::string& path) { return engine::sizeOfItem(path); };
    backend.emptyTrash = [] { return services::emptyTrashFolder(); };
    return backend;
}

}  // namespace tolm::model
