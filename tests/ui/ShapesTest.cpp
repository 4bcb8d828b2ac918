/*
 * Checks the shape and shadow painting helpers by measuring what they produce. The path from
 * continuousRect is checked through its bounding box and hit tests. Each shadow test paints into a
 * fresh transparent 200x200 premultiplied image and then reads alpha at chosen pixels. The painter
 * sits in its own block, so it is destroyed before any pixel is sampled.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/Shapes.h"
#include "ui/SoftShadow.h"

using namespace tolm::ui;

TEST(Shapes, ContinuousRectStaysInsideItsFrame) {
    const QRectF frame(10, 20, 120, 80);
    const QPainterPath path = continuousRect(frame, 14);
    // The bounds must match the frame to within 1e-6, so rounding only trims the corners and never
    // pushes the outline outside the frame.
    EXPECT_NEAR(path.boundingRect().left(), frame.left(), 1e-6);
    EXPECT_NEAR(path.boundingRect().right(), frame.right(), 1e-6);
    EXPECT_NEAR(path.boundingRect().top(), frame.top(), 1e-6);
    EXPECT_NEAR(path.boundingRect().bottom(), frame.bottom(), 1e-6);
    EXPECT_TRUE(path.contains(frame.center()));
    // This point is 60 px in from the left and half a pixel below the top, on the straight run of
    // the top edge, so it must already be inside.
    EXPECT_TRUE(path.contains(QPointF(frame.left() + 60, frame.top() + 0.5)));  // straight edge
    // One pixel in from the corner lies in the part cut away by the radius-14 curve.
    EXPECT_FALSE(path.contains(frame.topLeft() + QPointF(1, 1)));               // rounded corner
    // Radius 0 is a plain rectangle; a huge radius a capsule.
    EXPECT_TRUE(continuousRect(frame, 0).contains(frame.topLeft() + QPointF(0.5, 0.5)));
    // A radius of 500 is far beyond half the 80 px height, yet the path must still enclose the
    // centre and not collapse or invert.
    EXPECT_TRUE(continuousRect(frame, 500).contains(frame.center()));
}

TEST(SoftShadow, ShadowFallsBelowTheShapeAndFadesWithinItsReach) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // Ending the painter with the block completes the drawing before the pixels are read.
        QPainter p(&image);
        QPainterPath shape;
        shape.addRect(QRectF(60, 60, 80, 80));
        drawShadow(p, shape, 12, Qt::black, QPointF(0, 6));
    }
    EXPECT_GT(qAlpha(image.pixel(100, 100)), 250);  // under the shape
    // The shape's bottom is at 140, so pixel 145 is 5 px below it. It is only reached because the
    // 6 px downward offset shifts the shadow.
    EXPECT_GT(qAlpha(image.pixel(100, 145)), 60);   // the offset carries it down
    // Pixel 56 is 4 px above the top edge, against the offset, so it must get less shadow than the
    // pixel at 145.
    EXPECT_LT(qAlpha(image.pixel(100, 56)), qAlpha(image.pixel(100, 145)));
    const int reach = static_cast<int>(blurReach(12));
    // The blur has a finite extent. Past the bottom (140), the offset (6) and blurReach(12), with
    // a 2 px margin, alpha must be exactly zero.
    EXPECT_EQ(qAlpha(image.pixel(100, 140 + 6 + reach + 2)), 0);
    // The offset has no horizontal part, so the clear margin on the left is just the reach plus 2
    // px.
    EXPECT_EQ(qAlpha(image.pixel(60 - reach - 2, 100)), 0);
}

TEST(SoftShadow, BlurredDiscIsSolidInsideAndClearOutside) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        fillBlurredDisc(p, QPointF(100, 100), 50, 20, Qt::white);
    }
    EXPECT_GT(qAlpha(image.pixel(100, 100)), 245);
    // At 50 px from the centre, the disc's own edge, the blur should leave about half of 255,
    // within 25.
    EXPECT_NEAR(qAlpha(image.pixel(150, 100)), 128, 25);  // half way at the edge
    // This pixel is 32 px beyond the edge for a blur of 20, so nothing may reach it.
    EXPECT_EQ(qAlpha(image.pixel(100 + 50 + 32, 100)), 0);
}
