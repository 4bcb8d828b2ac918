#pragma once
// Local snapshots from snapper, the snapshot manager of btrfs and thin-LVM
// systems. Listing runs snapper as the user (it reads through snapperd);
// thinning and deleting are administrator lines for AdminRunner::runAdmin.
//
// How snapper's snapshots map onto LocalSnapshot:
//   name       the snapshot number, the argument of `snapper delete`
//   date       the snapshot's date (local time)
//   isOSUpdate a pre or post snapshot: the pairs the package manager takes
//              around an installation
//   purgeable  the snapshot has a cleanup algorithm, so snapper may delete it
//   uuid       empty: snapper has none, the number is the identity
// Snapshot 0, the running system, is not a snapshot and is left out.
//
// Thread: any; blocks while snapper runs. No state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reclaim/ChildProcess.h"
#include "services/SnapshotSource.h"

namespace tolm::services {

class SnapperSource final : public SnapshotSource {
public:
    static constexpr const char* kSnapper = "/usr/bin/snapper";

    explicit SnapperSource(std::string tool = kSnapper, engine::ChildLauncher launcher = engine::runChild);

    SnapshotList list(const std::string& volume) const override;
    // snapper -c CONFIG cleanup --free-space TARGET number: removes snapshots
    // of the number algorithm, oldest first, until the volume has TARGET bytes
    // free (what is free now plus `bytes`). snapper knows no urgency.
    std::string thinLine(int64_t bytes, int urgency, const std::string& volume) const override;
    // snapper -c CONFIG delete NUMBER, for the configuration of "/".
    std::string deleteLine(const LocalSnapshot& snapshot) const override;

    // The configuration whose subvolume is the volume, or none (snapper
    // missing, failing, or not set up for it).
    std::optional<std::string> configFor(const std::string& volume) const;

private:
    // One run of snapper: its output when it exited 0 with text, else why not.
    struct Answer {
        bool started = false;  // snapper could be run at all
        bool ok = false;       // exit 0 and valid text
        std::string text;      // the output (the table, or snapper's message)
    };
    Answer runSnapper(std::vector<std::string> args) const;
    // Like configFor, with snapper's message when it failed.
    struct ConfigLookup {
        std::optional<std::string> config;
        std::string failure;  // "" when snapper is missing or simply not set up
    };
    ConfigLookup lookUpConfig(const std::string& volume) const;

    std::string m_tool;
    engine::ChildLauncher m_launcher;
};

// snapper's CSV output (header row first) as rows of fields: fields in double
// quotes may hold the separator, line ends and doubled quotes.
std::vector<std::vector<std::string>> parseCSV(std::string_view text);

// The snapshots of `snapper --csvout --iso list` output, in its order.
std::vector<LocalSnapshot> parseSnapperList(std::string_view csv);

}  // namespace tolm::services
