/*
 * Builds the one-line message for an unusable root from its path and reason.
 */
#include "engine/survey/ScanStats.h"

namespace tolm::engine {

std::string describe(const UnusableRoot& root) {
    switch (root.reason) {
        case UnusableRoot::Reason::missing: return root.path + " is missing.";
        case UnusableRoot::Reason::notFolder: return root.path + " is not a folder.";
        case UnusableRoot::Reason::unreachable: return root.path + " can't be reached.";
    }
    // An out-of-range reason yields the bare path.
    return root.path;
}

}  // namespace tolm::engine
