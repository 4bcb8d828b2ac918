#pragma once
// The outside world the application model works through; tests replace
// parts of it. Every member may be called from a background thread except
// where noted.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/reclaim/ChildProcess.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ProcessSnapshot.h"
#include "model/Removal.h"
#include "services/TrashService.h"
#include "services/VolumeInfo.h"

namespace tolm::model {

struct AppBackend {
    // Capacities of the volume holding a path; none when it cannot be read.
    // Called on the main thread.
    std::function<std::optional<services::VolumeInfo>(const std::string&)> readVolumeInfo;
    // Allocated bytes in the Trash: the home trash and the trash of each
    // other volume a scan root given lies on (services::measureTrash);
    // failed when it cannot be listed. Once stop is raised (the model's quit
    // flag) the walk ends, its figure short.
    std::function<services::TrashMeasure(const std::vector<std::string>& scanRoots, const engine::CancelFlag* stop)>
        measureTrash;
    // Removes every entry of those Trash folders for good, never the home
    // folder, a folder holding it or a scan root given, and says what it
    // did. Once stop is raised it stops between entries: what is left
    // stays, each entry with its .trashinfo (services::emptyTrashFolder).
    std::function<services::TrashEmptying(const std::vector<std::string>& scanRoots, const engine::CancelFlag* stop)>
        emptyTrashFolder;
    // Removes one item under the rules (engine::removeItem): a move to the
    // Trash is a rename, never a copy. Called on background threads only
    // (removeInBackground() and the clean-ups), from several at once.
    ItemRemover remove;
    // Starts a cache's own clean-up tool and waits for it (engine::runChild);
    // called from several background threads at once.
    engine::ChildLauncher runTool;
    // The programs running now: one look per call (background thread).
    std::function<engine::ProcessSnapshot()> takeSnapshot;

    // This machine: statvfs, the Trash folders, the removal rules' remover, the
    // clean-up tools and /proc.
    static AppBackend system();
};

}  // namespace tolm::model
