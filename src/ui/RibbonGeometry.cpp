/*
 * Computes ribbon widths from byte counts: segments scale against the total of all segments plus
 * non-negative free space, and the filler gets what remains after segments and their gaps.
 */
#include "ui/RibbonGeometry.h"

#include <algorithm>

namespace tolm::ui {

double ribbonTotal(std::span<const std::int64_t> segmentBytes, std::int64_t freeBytes) {
    std::int64_t sum = 0;
    for (std::int64_t bytes : segmentBytes) sum += bytes;
    sum += std::max<std::int64_t>(freeBytes, 0);
    return static_cast<double>(sum);
}

RibbonBar ribbonBar(std::span<const std::int64_t> segmentBytes, std::int64_t freeBytes, double width) {
    RibbonBar bar;
    const double total = ribbonTotal(segmentBytes, freeBytes);
    bar.segmentWidths.reserve(segmentBytes.size());
    double used = 0;
    for (std::int64_t bytes : segmentBytes) {
        // E.g. segments of 30 and 20 bytes with 50 free on a 100 px bar give widths 30 and 20,
        // used 54, filler 46; a zero total gives zero-width segments.
        const double w = total > 0 ? std::max(0.0, width * (static_cast<double>(bytes) / total)) : 0.0;
        bar.segmentWidths.push_back(w);
        used += w + kRibbonGap;
    }
    bar.fillerWidth = std::max(0.0, width - used);
    return bar;
}

}  // namespace tolm::ui
