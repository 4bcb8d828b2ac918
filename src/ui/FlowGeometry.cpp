/*
 * Lays out flow items line by line in one pass, recording each item's origin, the total height and
 * the widest line.
 */
#include "ui/FlowGeometry.h"

#include <algorithm>

namespace tolm::ui {

FlowGeometry flowGeometry(std::span<const QSizeF> items, double lineWidth, double spacing) {
    FlowGeometry geometry;
    geometry.origins.reserve(items.size());
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    for (const QSizeF& item : items) {
        // With lineWidth 100 and spacing 10, take items 60 and 50 wide: the second would end at
        // 120, so it starts a new line, the first line's height plus 10 lower.
        if (x + item.width() > lineWidth) {
            y += lineHeight + spacing;
            x = 0;
            lineHeight = 0;
        }
        geometry.origins.emplace_back(x, y);
        // Measured before the spacing is added, so the widest line has no trailing gap.
        geometry.widestLine = std::max(geometry.widestLine, x + item.width());
        x += item.width() + spacing;
        lineHeight = std::max(lineHeight, item.height());
    }
    geometry.height = y + lineHeight;
    return geometry;
}

}  // namespace tolm::ui
