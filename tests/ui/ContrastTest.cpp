#include "ui/Contrast.h"

#include <gtest/gtest.h>

#include "ui/Fonts.h"
#include "ui/TolmTheme.h"

namespace tolm::ui {
namespace {

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        // The light palette's ground under the fixed green of a vanished folder.
        {QColor(0x32, 0xC7, 0x7B), QColor(0xEF, 0xED, 0xF3), 1.88},
        // White on the Overview's amber.
        {Qt::white, QColor(0xF5, 0xA6, 0x23), 2.03},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << c.b.name().toStdString();
        EXPECT_NEAR(contrastRatio(c.b, c.a), c.ratio, 0.01);
    }
}

TEST(Contrast, CompositingAppliesTheTopColoursOpacity) {
    EXPECT_EQ(composited(QColor(255, 255, 255, 0), Qt::black), QColor(Qt::black));
    EXPECT_EQ(composited(QColor(255, 255, 255), Qt::black), QColor(Qt::white));
    const QColor half = composited(QColor(255, 0, 0, 128), Qt::blue);
    EXPECT_NEAR(half.redF(), 0.5, 0.01);
    EXPECT_NEAR(half.blueF(), 0.5, 0.01);
    EXPECT_EQ(half.alpha(), 255);
}

TEST(Contrast, InkOnAFillIsTheOneThatReads) {
    // Every screen tint and the accents of both palettes take the dark ink;
    // the dark surfaces take white.
    for (const QColor fill : {tint(model::Screen::survey), tint(model::Screen::health), tint(model::Screen::settings),
                              TolmTheme::dark().accent, TolmTheme::light().accent}) {
        EXPECT_EQ(inkOn(fill), amberButtonInk()) << fill.name().toStdString();
        EXPECT_GE(contrastRatio(inkOn(fill), fill), kTextContrast);
    }
    for (const QColor fill : {TolmTheme::dark().surface, QColor(0x32, 0x2F, 0x80), QColor(Qt::black)}) {
        EXPECT_EQ(inkOn(fill), QColor(Qt::white)) << fill.name().toStdString();
    }
}

TEST(Contrast, ReadableOnDeepensOnlyWhatDoesNotRead) {
    const TolmTheme light = TolmTheme::light();
    const TolmTheme dark = TolmTheme::dark();
    const QColor green(0x32, 0xC7, 0x7B);
    // Already readable: unchanged.
    EXPECT_EQ(readableOn(green, dark.ground), green);
    EXPECT_EQ(readableOn(light.ink, light.ground), light.ink);
    // Too light on the light ground: darkened just enough, still green.
    const QColor deeper = readableOn(green, light.ground);
    EXPECT_GE(contrastRatio(deeper, light.ground), kTextContrast);
    EXPECT_LT(contrastRatio(deeper, light.ground), kTextContrast + 0.2);
    EXPECT_LT(deeper.lightness(), green.lightness());
    EXPECT_NEAR(deeper.hslHueF(), green.hslHueF(), 0.02);
    EXPECT_GT(deeper.green(), deeper.red());
    // Too dark on a dark ground: lightened.
    const QColor lifted = readableOn(QColor(0x30, 0x30, 0x60), dark.ground);
    EXPECT_GE(contrastRatio(lifted, dark.ground), kTextContrast);
}

// A small word's strokes show lighter than its colour: its colour aims at
// the stricter small-text level; large text and marks that are not text keep
// the ratio asked for.
TEST(Contrast, PaintedContrastAimsHigherForSmallWords) {
    struct Case {
        int pixels;
        double asked;
        double aim;
    } cases[] = {
        {9, kTextContrast, kSmallTextContrast},
        {11, kTextContrast, kSmallTextContrast},
        {13, kTextContrast + 0.1, 7.0},
        {14, kTextContrast, kTextContrast},
        {30, kTextContrast, kTextContrast},
        {9, kOutlineContrast, kOutlineContrast},
        {9, 8.0, 8.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(paintedContrast(uiFont(c.pixels), c.asked), c.aim) << c.pixels << " px, " << c.asked;
    }
    QFont points;
    points.setPointSizeF(7);
    EXPECT_DOUBLE_EQ(paintedContrast(points), kSmallTextContrast);
}

}  // namespace
}  // namespace tolm::ui
