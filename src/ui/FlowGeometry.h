#pragma once
// Line-wrapping geometry of the flow layout: items left to right at their own
// sizes, a new line when the next item would pass the line width. Pure
// arithmetic, any thread.

#include <QPointF>
#include <QSizeF>

#include <span>
#include <vector>

namespace tolm::ui {

struct FlowGeometry {
    std::vector<QPointF> origins;  // top-left of each item, relative to the layout's top-left
    double height = 0;             // from the top to the bottom of the last line
    double widestLine = 0;         // the longest line, without a trailing gap
};

// Places `items` in lines at most `lineWidth` wide (infinity: one line),
// `spacing` between items and between lines. An item that does not fit
// after what is already on its line starts a new one, even when the line is
// still empty: an over-wide first item leaves an empty first line and sits
// `spacing` below the top. Items are never shrunk.
FlowGeometry flowGeometry(std::span<const QSizeF> items, double lineWidth, double spacing);

}  // namespace tolm::ui
