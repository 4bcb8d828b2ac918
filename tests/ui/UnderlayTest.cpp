#include "ui/Underlay.h"

#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace tolm::ui {
namespace {

// A page in a scroll area holding a box, which holds a 40 px square whose
// underlay paints a red ring 10 px wide around it; a blue neighbour in the
// box overlaps the ring.
struct Fixture {
    QScrollArea scroll;
    QWidget* page = new QWidget;
    QWidget* box = new QWidget(page);
    QWidget* square = new QWidget(box);
    QWidget* neighbour = new QWidget(box);
    Underlay* underlay;

    Fixture() {
        page->resize(400, 400);
        scroll.setWidget(page);
        scroll.resize(420, 420);
        box->setGeometry(50, 50, 200, 200);
        square->setGeometry(50, 50, 40, 40);
        neighbour->setGeometry(95, 60, 30, 20);
        neighbour->setAutoFillBackground(true);
        QPalette blue = neighbour->palette();
        blue.setColor(QPalette::Window, Qt::blue);
        neighbour->setPalette(blue);
        underlay = new Underlay(square, QMargins(10, 10, 10, 10), [](QPainter& p, const QRectF& body) {
            p.fillRect(body.adjusted(-10, -10, 10, 10), Qt::red);
        });
        scroll.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    }
    QColor at(QPoint onPage) { return page->grab().toImage().pixelColor(onPage); }
};

TEST(Underlay, DrawsOnThePageUnderTheNeighboursAndFollowsMovesAndVisibility) {
    Fixture f;
    EXPECT_EQ(f.underlay->page(), f.page);
    // The square sits at (100, 100) on the page: the ring reaches 10 px past it.
    EXPECT_EQ(f.underlay->area(), QRect(90, 90, 60, 60));
    EXPECT_EQ(f.at(QPoint(93, 120)), QColor(Qt::red));
    EXPECT_EQ(f.at(QPoint(146, 140)), QColor(Qt::red));
    // The neighbour is drawn over the ring.
    EXPECT_EQ(f.at(QPoint(147, 112)), QColor(Qt::blue));

    // A move of an ancestor moves the drawing.
    f.box->move(150, 150);
    EXPECT_EQ(f.underlay->area(), QRect(190, 190, 60, 60));
    EXPECT_NE(f.at(QPoint(93, 120)), QColor(Qt::red));
    EXPECT_EQ(f.at(QPoint(193, 220)), QColor(Qt::red));

    f.square->hide();
    EXPECT_TRUE(f.underlay->area().isEmpty());
    EXPECT_NE(f.at(QPoint(193, 220)), QColor(Qt::red));
    f.square->show();
    EXPECT_EQ(f.at(QPoint(193, 220)), QColor(Qt::red));

    // Moved out of the box onto the page itself.
    f.square->setParent(f.page);
    f.square->setGeometry(10, 300, 40, 40);
    f.square->show();
    EXPECT_EQ(f.underlay->page(), f.page);
    EXPECT_EQ(f.at(QPoint(2, 320)), QColor(Qt::red));
}

// Built the usual way, inside out: the square's box is placed on the page
// only after the square went into it, and the drawing still goes on the page.
TEST(Underlay, FindsThePageWhenItsContainerIsPlacedLater) {
    QScrollArea scroll;
    auto* page = new QWidget;
    page->resize(400, 400);
    scroll.setWidget(page);
    scroll.resize(420, 420);
    auto* box = new QWidget;
    box->resize(60, 60);
    auto* square = new QWidget(box);
    square->setGeometry(10, 10, 40, 40);
    auto* underlay = new Underlay(square, QMargins(10, 10, 10, 10), [](QPainter& p, const QRectF& body) {
        p.fillRect(body.adjusted(-10, -10, 10, 10), Qt::red);
    });
    EXPECT_EQ(underlay->page(), box);
    box->setParent(page);
    box->move(100, 100);
    box->show();
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    EXPECT_EQ(underlay->page(), page);
    EXPECT_EQ(underlay->area(), QRect(100, 100, 60, 60));
    // Outside the box, on the page.
    EXPECT_EQ(page->grab().toImage().pixelColor(QPoint(101, 130)), QColor(Qt::red));
    EXPECT_EQ(page->grab().toImage().pixelColor(QPoint(158, 130)), QColor(Qt::red));
}

}  // namespace
}  // namespace tolm::ui
