/*
 * Renders a GlowMark into a transparent image and reads single pixels back. The corners must stay
 * empty, and a point below the centre must carry a faint wash whose dominant channel follows the
 * mark's colour. The same point is read again after a colour and symbol change to confirm that the
 * next render uses the new colour.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "ui/widgets/GlowMark.h"

namespace tolm::ui {
namespace {

// The image is filled transparent first because render() only touches the pixels the widget
// paints, so every pixel it leaves alone reads as alpha 0.
QImage render(GlowMark& mark) {
    QImage image(mark.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    mark.render(&image, {}, {}, QWidget::RenderFlags());
    return image;
}

TEST(GlowMark, GlowsInItsColourAndFadesOutAtItsRadius) {
    const QColor green(50, 199, 123);
    GlowMark mark("checkmark.circle.fill", green, {120, 60, 0.5, 0.4, 54});
    EXPECT_EQ(mark.size(), QSize(120, 120));
    const QImage image = render(mark);
    // Beyond the radius (the corners) nothing; just outside the symbol, a
    // faint wash of the colour.
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
    // The point (60, 100) lies 40 px straight below the centre of the 120 px square.
    const QColor wash = image.pixelColor(60, 60 + 40);
    EXPECT_GT(wash.alpha(), 0);
    EXPECT_LT(wash.alphaF(), 0.5);
    // Green above red shows the wash carries the mark's green, not a neutral grey.
    EXPECT_GT(wash.green(), wash.red());

    mark.setColor(QColor(192, 73, 47));
    mark.setSymbol("exclamationmark.triangle.fill");
    EXPECT_EQ(mark.symbol(), "exclamationmark.triangle.fill");
    // The same point, drawn again after the colour change, must now lean red.
    const QColor rust = render(mark).pixelColor(60, 60 + 40);
    EXPECT_GT(rust.red(), rust.green());
}

}  // namespace
}  // namespace tolm::ui
