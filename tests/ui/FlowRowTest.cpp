/*
 * Tests the FlowRow layout. It places widgets at their fixed sizes with the same wrapping as
 * flowGeometry, and it reports height-for-width so its host grows taller as it narrows.
 */
#include "ui/widgets/FlowRow.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace tolm::ui {
namespace {

// A fixed size makes the widget's preferred size exactly w × h.
QWidget* fixedItem(QWidget* parent, int w, int h) {
    auto* item = new QWidget(parent);
    item->setFixedSize(w, h);
    return item;
}

// sizeHint lays everything on one line: 118 wide, and as tall as the tallest item.
TEST(FlowRow, SizeHintIsTheFiniteOneLineSize) {
    QWidget host;
    auto* flow = new FlowRow(14, &host);
    flow->addWidget(fixedItem(&host, 40, 10));
    flow->addWidget(fixedItem(&host, 40, 16));
    flow->addWidget(fixedItem(&host, 10, 12));
    EXPECT_EQ(flow->sizeHint(), QSize(40 + 14 + 40 + 14 + 10, 16));
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->heightForWidth(100), 16 + 14 + 12);
    EXPECT_EQ(flow->heightForWidth(1000), 16);
}

TEST(FlowRow, EmptyRowHasNoHeight) {
    QWidget host;
    auto* flow = new FlowRow(14, &host);
    EXPECT_EQ(flow->heightForWidth(100), 0);
    EXPECT_EQ(flow->sizeHint(), QSize(0, 0));
}

TEST(FlowRow, PlacesItemsAtTheirPreferredSizesAndWraps) {
    QWidget host;
    auto* flow = new FlowRow(14, &host);
    QWidget* a = fixedItem(&host, 40, 10);
    QWidget* b = fixedItem(&host, 40, 16);
    QWidget* c = fixedItem(&host, 10, 12);
    flow->addWidget(a);
    flow->addWidget(b);
    flow->addWidget(c);
    // Positions are offset by the rectangle's origin (5, 7), and the third item wraps down to 7 +
    // 16 + 14.
    flow->setGeometry(QRect(5, 7, 100, 200));
    EXPECT_EQ(a->geometry(), QRect(5, 7, 40, 10));
    EXPECT_EQ(b->geometry(), QRect(59, 7, 40, 16));
    EXPECT_EQ(c->geometry(), QRect(5, 7 + 30, 10, 12));
}

// The host widget takes on the layout's height-for-width. At 112, two items fit (50 + 6 + 50 =
// 106) but three would need 162, so six items make three lines: 3 × 20 + 2 × 6. At 400, all six
// fit in 330.
TEST(FlowRow, HostFollowsTheHeightForItsWidth) {
    QWidget host;
    auto* flow = new FlowRow(6, &host);
    for (int i = 0; i < 6; ++i) flow->addWidget(fixedItem(&host, 50, 20));
    EXPECT_TRUE(host.hasHeightForWidth());
    EXPECT_EQ(host.heightForWidth(112), 3 * 20 + 2 * 6);  // two per line
    EXPECT_EQ(host.heightForWidth(400), 20);
}

}  // namespace
}  // namespace tolm::ui
