/*
 * Checks the application mark in three forms: the icon, a raster image and the SVG text. The icon
 * must hold a square entry for each side in kAppIconSizes. The image is probed at its corners, at
 * one rim pixel, and by a count of pure-white pixels. The SVG is matched against fixed attribute
 * strings and a pattern for the white symbol path.
 */
#include "ui/AppMark.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

using namespace tolm::ui;

namespace {

// Counts only pixels equal to fully opaque white, so anti-aliased or partly transparent edge
// pixels of the symbol are not counted.
int whitePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white)) ++count;
    return count;
}

}  // namespace

TEST(AppMark, IconHoldsEveryThemeSize) {
    const QIcon icon = appIcon();
    for (int side : kAppIconSizes) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
    }
}

TEST(AppMark, ImageIsATransparentSquareWithTheDiscAndTheSymbol) {
    // Converted to ARGB32 so that every pixel read carries a real alpha value, whatever format
    // appMarkImage returns.
    const QImage image = appMarkImage(128).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(128, 128));
    // Corners stay clear; the disc's edge is amber from the brand gradient.
    for (QPoint corner : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127)}) {
        EXPECT_EQ(image.pixelColor(corner).alpha(), 0);
    }
    // Column 64 is the centre line and row 14 is near the top of the disc. That pixel must be
    // opaque and red-heavy with little blue.
    const QColor edge = image.pixelColor(64, 14);
    EXPECT_EQ(edge.alpha(), 255);
    EXPECT_GT(edge.red(), 200);
    EXPECT_LT(edge.blue(), 120);
    // The white drive symbol sits inside the disc.
    EXPECT_GT(whitePixels(image), 300);
}

TEST(AppMark, SvgHoldsTheSameDiscGradientAndSymbolPath) {
    const QString svg = QString::fromUtf8(appMarkSvg());
    EXPECT_TRUE(svg.startsWith(QStringLiteral("<svg ")));
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 256 256\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("stop-color=\"#ffc24b\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("stop-color=\"#f0851c\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("<circle cx=\"128.00\" cy=\"128.00\" r=\"112.00\"")));
    // The path data may hold only digits, signs, dots, spaces and the M, L and C commands, so any
    // other command letter fails the match. A failure prints the first 600 characters of the SVG.
    const QRegularExpression path(QStringLiteral("<path fill=\"#ffffff\"[^>]* d=\"M[-0-9. MLC]+\"/>"));
    EXPECT_TRUE(path.match(svg).hasMatch()) << svg.left(600).toStdString();
    EXPECT_TRUE(svg.trimmed().endsWith(QStringLiteral("</svg>")));
}
