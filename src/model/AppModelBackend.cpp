#include "engine/Cleaner.h"
#include "engine/Trash.h"
#include "model/AppModel.h"
#include "services/VolumeInfo.h"

namespace tolm::model {

AppModel::Backend AppModel::Backend::system() {
    Backend backend;
    backend.readVolumeInfo = [](const std::string& path) { return services::readVolumeInfo(path); };
    backend.measureTrash = [] { return services::measureTrash(); };
    backend.emptyTrashFolder = [] { services::emptyTrashFolder(); };
    backend.moveToTrash = [](const std::string& path) { return engine::moveToTrash(path); };
    // The quick clean-up never deletes for good and ignores the results: what
    // failed is found again by the survey that follows.
    backend.cleanItems = [](const std::vector<engine::Reclaimable>& items) {
        engine::Cleaner::runCleaner(items, false);
    };
    backend.runningConflict = [](const engine::Reclaimable& item) {
        return engine::Cleaner::runningConflict(item).value_or(std::string());
    };
    return backend;
}

}  // namespace tolm::model
