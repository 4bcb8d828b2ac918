#pragma once
// The figures and texts of the System screen that need no widgets.

#include <QString>

#include <cstdint>
#include <optional>

#include "services/LocalSnapshot.h"
#include "services/VolumeInfo.h"

namespace tolm::screens {

// The Capacity card's four blocks, in bytes, each clamped at zero.
struct CapacityFigures {
    int64_t total = 0;
    int64_t used = 0;      // total − available
    int64_t free = 0;      // available
    int64_t reserved = 0;  // importantAvailable − available: the blocks kept for the administrator
};

// None when the model holds no volume reading.
std::optional<CapacityFigures> capacityFigures(const std::optional<services::VolumeInfo>& volume);

// "OS update" for a package manager's pre/post snapshot, "Timeline" otherwise.
QString snapshotKindText(const services::LocalSnapshot& snapshot);

// The snapshot's date in the user's locale (short date and time), or "no date".
QString snapshotDateText(const services::LocalSnapshot& snapshot);

// "N folders skipped during the scan — normal.", or "" for none.
QString blockedFoldersText(int64_t blockedPaths);

// At most this many disk-image rows.
inline constexpr int kMaxDiskImageRows = 8;

}  // namespace tolm::screens
