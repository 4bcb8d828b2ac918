#pragma once
// Bar geometry of the storage ribbon: how wide each segment is drawn and how
// much is left for the free-space filler. Pure arithmetic, any thread.

#include <cstdint>
#include <span>
#include <vector>

namespace tolm::ui {

// Gap between neighbouring items of the bar, in device-independent pixels.
inline constexpr double kRibbonGap = 2.0;

// Sum of the segments' bytes (unchanged, summed in 64 bits) plus the free
// bytes when positive; a negative free figure counts as 0.
double ribbonTotal(std::span<const std::int64_t> segmentBytes, std::int64_t freeBytes);

struct RibbonBar {
    std::vector<double> segmentWidths;  // one per segment, never negative
    double fillerWidth = 0;             // what the bar has left after segments and gaps
};

// Widths for a bar `width` pixels wide. Segments are proportional to the whole
// width (the gaps are not taken out of them), each segment is followed by a
// gap, and the filler takes what remains, never below 0. When the segments
// and gaps need more than the width, the bar's clip cuts the excess off the end.
RibbonBar ribbonBar(std::span<const std::int64_t> segmentBytes, std::int64_t freeBytes, double width);

}  // namespace tolm::ui
