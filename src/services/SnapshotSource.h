#pragma once
// Where the local snapshots of a volume come from, and the administrator
// lines that thin or delete them. The System screen lists, thins and deletes
// through Snapshots.h, which asks a source.
//
// Thread: any; sources keep no state between calls. list and the line
// composers may run the snapshot tool and block while it runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/LocalSnapshot.h"

namespace tolm::services {

// Three outcomes a screen must tell apart: no tool set up (available false),
// a tool that could not list (failure holds its message), and a listing
// (possibly empty).
struct SnapshotList {
    bool available = false;                // a snapshot tool is set up for the volume
    std::string failure;                   // the tool's own message when it could not list; "" otherwise
    std::vector<LocalSnapshot> snapshots;  // in the tool's order; empty when unavailable or failed
};

class SnapshotSource {
public:
    virtual ~SnapshotSource() = default;

    // The volume's snapshots. An absent or unconfigured tool is not an error:
    // the list is empty and says it is unavailable. A tool that is there but
    // fails (no permission, its service down) gives its message in failure.
    virtual SnapshotList list(const std::string& volume) const = 0;

    // The administrator line that frees about `bytes` of the volume's
    // snapshot space (urgency as the caller asks; a source may have no use
    // for it); "" when the source cannot thin this volume.
    virtual std::string thinLine(int64_t bytes, int urgency, const std::string& volume) const = 0;

    // The administrator line that deletes exactly this snapshot, every outside
    // value shell-quoted; "" when the source cannot delete it.
    virtual std::string deleteLine(const LocalSnapshot& snapshot) const = 0;
};

// A machine without a snapshot tool: never any snapshot, nothing to run.
class NoSnapshotSource final : public SnapshotSource {
public:
    SnapshotList list(const std::string&) const override { return {}; }
    std::string thinLine(int64_t, int, const std::string&) const override { return {}; }
    std::string deleteLine(const LocalSnapshot&) const override { return {}; }
};

// The snapshot source of this machine: snapper (SnapperSource.h); it reports
// itself unavailable when snapper is not installed or has no configuration
// for the volume.
std::unique_ptr<SnapshotSource> systemSnapshotSource();

}  // namespace tolm::services
