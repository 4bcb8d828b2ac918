/*
 * Converts safety grades to and from their case-name text; parsing inverts rawValue by trying each
 * grade in turn.
 */
#include "engine/reclaim/ReclaimSafety.h"

namespace tolm::engine {

std::string_view rawValue(ReclaimSafety safety) {
    switch (safety) {
        case ReclaimSafety::safe: return "safe";
        case ReclaimSafety::regenerates: return "regenerates";
        case ReclaimSafety::review: return "review";
    }
    // Reached only for a value outside the enum's three cases, which maps to empty text.
    return {};
}

std::optional<ReclaimSafety> reclaimSafetyFromRawValue(std::string_view text) {
    for (ReclaimSafety safety : kAllReclaimSafeties) {
        if (rawValue(safety) == text) return safety;
    }
    return std::nullopt;
}

}  // namespace tolm::engine
