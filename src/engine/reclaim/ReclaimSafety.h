#pragma once
// The grade of a reclaimable item: how careful the user should be.

#include <array>
#include <optional>
#include <string_view>

namespace tolm::engine {

enum class ReclaimSafety {
    safe,         // caches and logs their owner rebuilds as needed
    regenerates,  // build output and packages the next build or install recreates
    review,       // may hold things the user chose to keep
};

inline constexpr std::array<ReclaimSafety, 3> kAllReclaimSafeties = {
    ReclaimSafety::safe,
    ReclaimSafety::regenerates,
    ReclaimSafety::review,
};

// The case name: "safe", "regenerates", "review".
std::string_view rawValue(ReclaimSafety safety);
// The grade whose raw value equals text exactly (case-sensitive); none otherwise.
std::optional<ReclaimSafety> reclaimSafetyFromRawValue(std::string_view text);

}  // namespace tolm::engine
