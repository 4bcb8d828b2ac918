/*
 * Each call asks a SnapshotSource for its listing or for an administrator line, and each line is
 * handed to AdminRunner::runAdmin.
 */
#include "services/Snapshots.h"

namespace tolm::services {
namespace {
constexpr const char* kNoTool = "failed: no snapshot tool is set up for this volume";
}

SnapshotList listSnapshots(const std::string& volume, const SnapshotSource& source) { return source.list(volume); }

std::string thinSnapshots(int64_t bytes, int urgency, const std::string& volume, const SnapshotSource& source,
                          const AdminRunner& runner) {
    const std::string line = source.thinLine(bytes, urgency, volume);
    // An empty line from the source means it cannot act on this volume; runAdmin is then never
    // called and the fixed message is returned.
    if (line.empty()) return kNoTool;
    return runner.runAdmin(line);
}

std::string deleteSnapshot(const LocalSnapshot& snapshot, const SnapshotSource& source, const AdminRunner& runner) {
    const std::string line = source.deleteLine(snapshot);
    if (line.empty()) return kNoTool;
    return runner.runAdmin(line);
}

}  // namespace tolm::services
