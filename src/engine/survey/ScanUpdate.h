#pragma once
// One message of a survey's update stream. In order, a stream carries: any
// number of Progress, then Blocked (only when some folder was unreadable),
// then one Insights, then one Finished, then its end.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/reclaim/Reclaimable.h"
#include "engine/survey/FSNode.h"
#include "engine/survey/ScanInsights.h"
#include "engine/survey/ScanStats.h"

namespace tolm::engine {

struct ScanUpdate {
    // Sent from worker threads every 20,000 entries.
    struct Progress {
        std::int64_t scanned = 0;  // files plus folders counted so far
        std::int64_t bytes = 0;    // allocated bytes counted so far
        std::string currentPath;   // the folder whose count made this message due
    };
    // Never sent by the engine; consumers ignore it.
    struct PartialTree {
        std::shared_ptr<FSNode> node;
    };
    // Never sent by the engine; consumers ignore it.
    struct Reclaimables {
        std::vector<Reclaimable> items;
    };
    struct Insights {
        ScanInsights insights;
    };
    // The last message: the rolled-up tree (its root is nameless) and the figures.
    struct Finished {
        std::shared_ptr<FSNode> root;
        ScanStats stats;
    };
    struct Blocked {
        std::int64_t count = 0;  // folders that could not be read
    };

    std::variant<Progress, PartialTree, Reclaimables, Insights, Finished, Blocked> value;
};

}  // namespace tolm::engine
