#include "ui/widgets/TickBox.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <map>

#include "ui/Contrast.h"

namespace tolm::ui {
namespace {

// The commonest colour inside `area` of `image`.
QColor commonest(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    }
    QRgb best = 0;
    int most = 0;
    for (const auto& [pixel, count] : counts) {
        if (count > most) {
            most = count;
            best = pixel;
        }
    }
    return QColor::fromRgb(best);
}

// A ticked box stands out at 3:1 from every ground of the palette, in the
// hue it was given; where the colour already does, it is left as it is.
TEST(TickBox, ATickedFillStandsOutFromEveryGroundInItsHue) {
    for (const TolmTheme& theme : {TolmTheme::dark(), TolmTheme::light()}) {
        for (const QColor& on : {paletteAmber(), theme.accent}) {
            const QColor fill = tickFill(on, theme);
            bool alreadyStandsOut = true;
            for (const QColor& ground : {theme.ground, theme.groundHi, theme.surface, theme.surfaceHi}) {
                EXPECT_GE(contrastRatio(fill, ground), kOutlineContrast) << on.name().toStdString();
                alreadyStandsOut = alreadyStandsOut && contrastRatio(on, ground) >= kOutlineContrast;
            }
            EXPECT_NEAR(fill.hsvHueF(), on.hsvHueF(), 0.01) << on.name().toStdString();
            if (alreadyStandsOut) {
                EXPECT_EQ(fill, on);
            }
        }
    }
    // The light palette's amber, 2.2:1 on the white card as it is, is deepened.
    EXPECT_NE(tickFill(paletteAmber(), TolmTheme::light()), paletteAmber());
}

// What the list rows paint is that fill.
TEST(TickBox, PaintsItsTickedFill) {
    for (const TolmTheme& theme : {TolmTheme::dark(), TolmTheme::light()}) {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(theme.surface);
        QPainter painter(&image);
        paintTickBox(painter, QRect(4, 4, 16, 16), true, paletteAmber(), theme);
        painter.end();
        EXPECT_EQ(commonest(image, QRect(7, 7, 10, 10)).rgb(), tickFill(paletteAmber(), theme).rgb());
    }
}

}  // namespace
}  // namespace tolm::ui
