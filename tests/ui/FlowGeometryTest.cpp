/*
 * Pins flowGeometry. It lays items left to right with a fixed gap and wraps to a new line when the
 * next item would pass the width. It reports each item's origin, the total height and the width of
 * the widest line.
 */
#include "ui/FlowGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tolm::ui {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FlowGeometry, NoItemsHasNoHeight) {
    const FlowGeometry g = flowGeometry({}, 100, 14);
    EXPECT_TRUE(g.origins.empty());
    EXPECT_EQ(g.height, 0.0);
    EXPECT_EQ(g.widestLine, 0.0);
}

// Lines stack by their tallest item plus the gap, so the second line starts at 16 + 14.
TEST(FlowGeometry, WrapsWhenTheNextItemWouldPassTheLine) {
    // 40 + 14 + 40 = 94 fits in 100; the third item would start at 108.
    const std::vector<QSizeF> items{{40, 10}, {40, 16}, {10, 12}};
    const FlowGeometry g = flowGeometry(items, 100, 14);
    ASSERT_EQ(g.origins.size(), 3u);
    EXPECT_EQ(g.origins[0], QPointF(0, 0));
    EXPECT_EQ(g.origins[1], QPointF(54, 0));
    // The first line is as tall as its tallest item.
    EXPECT_EQ(g.origins[2], QPointF(0, 16 + 14));
    EXPECT_EQ(g.height, 16 + 14 + 12);
    EXPECT_EQ(g.widestLine, 94);
}

// An item that ends exactly at the width still fits; only passing the width causes a wrap.
TEST(FlowGeometry, TheGapAfterTheLastItemOfALineIsNotCounted) {
    const std::vector<QSizeF> items{{43, 10}, {43, 10}};
    const FlowGeometry g = flowGeometry(items, 100, 14);  // 43 + 14 + 43 = 100
    EXPECT_EQ(g.origins[1], QPointF(57, 0));
    EXPECT_EQ(g.height, 10);
}

// An item wider than the line cannot share the first line. That line stays empty, and the item
// starts one gap below it.
TEST(FlowGeometry, OverWideFirstItemLeavesAnEmptyFirstLine) {
    const std::vector<QSizeF> items{{120, 10}, {20, 10}};
    const FlowGeometry g = flowGeometry(items, 100, 14);
    EXPECT_EQ(g.origins[0], QPointF(0, 14));
    // The item sticks out past the line, so the next one starts a further line.
    EXPECT_EQ(g.origins[1], QPointF(0, 14 + 10 + 14));
    EXPECT_EQ(g.height, 14 + 10 + 14 + 10);
}

// With a single over-wide item, the height is 14 of gap for the empty first line plus the item's
// 10.
TEST(FlowGeometry, OverWideFirstItemAloneReportsSpacingPlusItsHeight) {
    const std::vector<QSizeF> items{{120, 10}};
    EXPECT_EQ(flowGeometry(items, 100, 14).height, 24);
}

// An infinite width never wraps, so widestLine is 400 + 6 + 500 + 6 + 600.
TEST(FlowGeometry, UnboundedWidthKeepsOneLine) {
    const std::vector<QSizeF> items{{400, 10}, {500, 12}, {600, 8}};
    const FlowGeometry g = flowGeometry(items, kInf, 6);
    EXPECT_EQ(g.origins[2], QPointF(400 + 6 + 500 + 6, 0));
    EXPECT_EQ(g.height, 12);
    EXPECT_EQ(g.widestLine, 1512);
}

}  // namespace
}  // namespace tolm::ui
