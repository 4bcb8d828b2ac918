#pragma once
// A clean-up of reclaimable items with what each tool gave back measured on
// the folder the user saw listed. A cache's own tool may leave part of its
// folder, or (configured elsewhere) clean another folder altogether: its
// record counts only the bytes the listed folder lost, never what the tool
// says or what the survey recorded. Reclaim and the quick clean-up both run
// their clean-ups through this.
//
// Thread: the calling thread, a background one; blocks while the folders are
// measured and while the clean-up runs. Failure: never throws; a folder that
// cannot be read measures 0.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/reclaim/Cleaner.h"
#include "engine/reclaim/Reclaimable.h"
#include "model/Removal.h"

namespace tolm::model {

// Allocated bytes at a path now, 0 when nothing is there; short once stop
// is raised (engine::sizeOfItem).
using SizeOfItem = std::function<std::int64_t(const std::string&, const engine::CancelFlag* stop)>;

// Runs cleanup on items. Every command item's folder is measured before and
// after; a record whose tool ran (ranTool) gets as its outcome's freedBytes
// the bytes its listed folder lost, never below 0. Other records keep the
// freedBytes the clean-up gave them. Once stop is raised (a quit) nothing
// more is measured: a large cache must not keep the quit waiting.
std::vector<engine::Cleaner::Record> runMeasured(const ReclaimCleanup& cleanup,
                                                 const std::vector<engine::Reclaimable>& items,
                                                 const SizeOfItem& sizeOfItem,
                                                 const engine::CancelFlag* stop = nullptr);

}  // namespace tolm::model
