/*
 * Checks the symbol font mapping. Each known name, each screen's symbol and a few names used by
 * components must map to exactly one character that the font contains. An unknown name gives an
 * empty glyph and a fully transparent pixmap. A drawn symbol takes exactly the given colour and
 * sits centred in its pixmap.
 */
#include "ui/Symbols.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include "model/Screen.h"

using namespace tolm::ui;

TEST(Symbols, EveryScreenAndComponentNameHasAGlyphInTheFont) {
    ASSERT_TRUE(Symbols::fontAvailable());
    const QFontMetricsF metrics(Symbols::font(24));
    std::vector<std::string_view> names = Symbols::knownNames();
    for (auto screen : tolm::model::kAllScreens) names.push_back(tolm::model::symbol(screen));
    for (std::string_view name : {"scope", "laptopcomputer", "chevron.right", "trash.fill"}) {
        names.push_back(name);
    }
    for (std::string_view name : names) {
        const QString g = Symbols::glyph(name);
        ASSERT_EQ(g.size(), 1) << name;
        EXPECT_TRUE(metrics.inFont(g.at(0))) << name;
    }
}

TEST(Symbols, UnknownNamesDrawNothing) {
    EXPECT_TRUE(Symbols::glyph("no.such.symbol").isEmpty());
    const QImage image = Symbols::pixmap("no.such.symbol", Qt::red, 24).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
}

TEST(Symbols, DrawsInTheGivenColourCentred) {
    const QImage image = Symbols::pixmap("trash.fill", QColor(0, 200, 0), 48).toImage();
    int inked = 0;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            // Only nearly opaque pixels are counted. Antialiased edges blend colour, and would
            // break the exact channel checks.
            if (qAlpha(px) < 250) continue;
            ++inked;
            sumX += x;
            sumY += y;
            EXPECT_EQ(qGreen(px), 200);
            EXPECT_EQ(qRed(px), 0);
        }
    }
    ASSERT_GT(inked, 100);
    // The centroid of the inked pixels must lie within 3 px of 24, the centre of the 48 px pixmap.
    EXPECT_NEAR(sumX / inked, 24, 3);
    EXPECT_NEAR(sumY / inked, 24, 3);
}
