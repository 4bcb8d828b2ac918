#pragma once
// Listing, thinning and deleting the local snapshots of a volume through a
// snapshot source (SnapshotSource.h) and the administrator runner.
//
// Thread: all three block (the tool, or the prompt and the command); call
// them off the main thread. No state.
// Failure: never throws. Listing gives an empty list when the tool is missing
// or fails; thinning and deleting report through the runner's result text.

#include <cstdint>
#include <string>

#include "services/AdminRunner.h"
#include "services/LocalSnapshot.h"
#include "services/SnapshotSource.h"

namespace tolm::services {

SnapshotList listSnapshots(const std::string& volume, const SnapshotSource& source);

// The runAdmin text of the source's thin line; "failed: " + the reason when
// the source has no line for the volume.
std::string thinSnapshots(int64_t bytes, int urgency, const std::string& volume, const SnapshotSource& source,
                          const AdminRunner& runner);

// The runAdmin text of the source's delete line for exactly this snapshot.
std::string deleteSnapshot(const LocalSnapshot& snapshot, const SnapshotSource& source, const AdminRunner& runner);

}  // namespace tolm::services
