#include "engine/Cleaner.h"
#include "engine/ProcessSnapshot.h"
#include "engine/SafeRemoval.h"
#include "model/AppBackend.h"
#include "services/VolumeInfo.h"

namespace tolm::model {

AppBackend AppBackend::system() {
    AppBackend backend;
    backend.readVolumeInfo = [](const std::string& path) { return services::readVolumeInfo(path); };
    backend.measureTrash = [] { return services::measureTrash(); };
    backend.emptyTrashFolder = [] { return services::emptyTrashFolder(); };
    backend.remove = [](const std::string& path, RemovalMode mode, const RemovalRules& rules) {
        return engine::removeItem(path, mode, rules);
    };
    backend.cleanItems = [](const std::vector<engine::Reclaimable>& items, const engine::Cleaner::Request& request) {
        return engine::Cleaner::runCleaner(items, request);
    };
    backend.takeSnapshot = [] { return engine::ProcessSnapshot::take(); };
    return backend;
}

}  // namespace tolm::model
