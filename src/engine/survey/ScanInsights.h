#pragma once
// The side results of a survey: the largest files, the totals by type and the
// large disk-image and virtual-machine files.

#include <vector>

#include "engine/common/TypeTally.h"
#include "engine/survey/LargeFile.h"

namespace tolm::engine {

struct ScanInsights {
    std::vector<LargeFile> topFiles;    // at most 250, largest first
    TypeTotals typeTotals;              // only types that occurred
    std::vector<LargeFile> diskImages;  // every one of >= 50,000,000 bytes, largest first
};

}  // namespace tolm::engine
