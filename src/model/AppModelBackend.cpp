/*
 * Builds the backend the running program uses: each AppBackend hook is a lambda that forwards its
 * arguments straight to the real service or engine call. The hooks cover reading volume figures,
 * measuring and emptying the Trash, removing one item, running a child tool and taking a process
 * snapshot. AppModel's second constructor accepts any other AppBackend in place of this one.
 */
#include "engine/reclaim/ChildProcess.h"
#include "engine/removal/ProcessSnapshot.h"
#include "engine/removal/SafeRemoval.h"
#include "model/AppBackend.h"
#include "services/VolumeInfo.h"

namespace tolm::model {

// None of the lambdas captures anything, so the returned value carries no state of its own.
AppBackend AppBackend::system() {
    AppBackend backend;
    backend.readVolumeInfo = [](const std::string& path) { return services::readVolumeInfo(path); };
    backend.measureTrash = [](const std::vector<std::string>& scanRoots, const engine::CancelFlag* stop) {
        return services::measureTrash(scanRoots, stop);
    };
    backend.emptyTrashFolder = [](const std::vector<std::string>& scanRoots, const engine::CancelFlag* stop) {
        return services::emptyTrashFolder(scanRoots, stop);
    };
    backend.remove = [](const engine::ListedItem& item, RemovalMode mode, const RemovalRules& rules) {
        return engine::removeItem(item, mode, rules);
    };
    backend.runTool = [](const engine::ChildRequest& request) { return engine::runChild(request); };
    backend.takeSnapshot = [] { return engine::ProcessSnapshot::take(); };
    return backend;
}

}  // namespace tolm::model
