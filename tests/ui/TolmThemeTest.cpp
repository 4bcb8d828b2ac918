/*
 * Pins the exact channel values of the light and dark palettes and of the fixed colours. It also
 * checks that blended() clamps its fraction and always returns an opaque colour, and that
 * orbGradient is flat in the light theme and shaded in the dark. The WindowTheme tests check that
 * themeOf resolves a widget's theme through its window, with dark as the fallback.
 */
#include "ui/TolmTheme.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "ui/WindowTheme.h"

using namespace tolm::ui;
using tolm::model::Screen;

namespace {

void expectRgb(const QColor& c, int r, int g, int b, double alpha = 1.0) {
    // Converting to RGB first lets colours held in other specs compare by channel. The alpha
    // tolerance absorbs rounding of fractional alphas such as 0.08.
    const QColor rgb = c.toRgb();
    EXPECT_EQ(rgb.red(), r);
    EXPECT_EQ(rgb.green(), g);
    EXPECT_EQ(rgb.blue(), b);
    EXPECT_NEAR(rgb.alphaF(), alpha, 0.003);
}

}  // namespace

TEST(TolmTheme, LightPaletteValues) {
    const TolmTheme t(TolmTheme::Scheme::light);
    EXPECT_FALSE(t.isDark);
    expectRgb(t.ground, 239, 237, 243);
    expectRgb(t.groundHi, 248, 247, 251);
    expectRgb(t.surface, 255, 255, 255);
    expectRgb(t.surfaceHi, 251, 250, 254);
    expectRgb(t.ink, 23, 22, 31);
    expectRgb(t.inkSoft, 107, 102, 120);
    expectRgb(t.hairline, 0, 0, 0, 0.08);
    expectRgb(t.accent, 224, 133, 26);
    expectRgb(t.accentSoft, 246, 197, 106);
    expectRgb(t.alert, 216, 64, 46);
}

TEST(TolmTheme, DarkPaletteValues) {
    const TolmTheme t(TolmTheme::Scheme::dark);
    EXPECT_TRUE(t.isDark);
    expectRgb(t.ground, 12, 11, 18);
    expectRgb(t.groundHi, 22, 21, 31);
    expectRgb(t.surface, 27, 26, 38);
    expectRgb(t.surfaceHi, 38, 36, 51);
    expectRgb(t.ink, 246, 244, 238);
    expectRgb(t.inkSoft, 152, 146, 168);
    expectRgb(t.hairline, 255, 255, 255, 0.08);
    expectRgb(t.accent, 245, 166, 35);
    expectRgb(t.accentSoft, 255, 210, 122);
    expectRgb(t.alert, 255, 90, 77);
}

TEST(TolmTheme, TintsAndFixedColoursIgnoreTheAppearance) {
    expectRgb(tint(Screen::settings), 152, 146, 168);
    expectRgb(tint(Screen::survey), 245, 166, 35);
    expectRgb(tint(Screen::lens), 232, 91, 196);
    expectRgb(tint(Screen::tools), 154, 160, 255);
    // The survey tint is the dark accent, the settings tint the dark inkSoft.
    EXPECT_EQ(tint(Screen::survey), TolmTheme::dark().accent);
    EXPECT_EQ(tint(Screen::settings), TolmTheme::dark().inkSoft);
    expectRgb(amberButtonInk(), 21, 20, 15);
    expectRgb(paletteSand(), 230, 225, 212);
    expectRgb(paletteAmber(), 232, 160, 44);
    expectRgb(paletteCream(), 246, 215, 154);
    expectRgb(paletteRust(), 192, 73, 47);
}

TEST(TolmTheme, BlendedClampsTheFractionAndIsOpaque) {
    const QColor base = QColor::fromRgb(200, 100, 0);
    const QColor other = QColor::fromRgb(0, 100, 200);
    struct Case {
        double fraction;
        int r, g, b;
    };
    // Fractions are clamped to 0..1: -0.5 gives the base and 2 gives the other. At 0.5 each
    // channel is the midpoint, for example (200+0)/2 = 100 for red.
    for (const Case& c : {Case{0, 200, 100, 0}, Case{1, 0, 100, 200}, Case{-0.5, 200, 100, 0}, Case{2, 0, 100, 200},
                          Case{0.5, 100, 100, 100}}) {
        SCOPED_TRACE(c.fraction);
        expectRgb(blended(base, other, c.fraction), c.r, c.g, c.b);
    }
}

TEST(TolmTheme, BlendingAHalfTransparentColourGivesAnOpaqueOne) {
    const QColor halfRed = QColor::fromRgbF(1, 0, 0, 0.5f);
    const QColor clearBlue = QColor::fromRgbF(0, 0, 1, 0.0f);
    // Input alpha never carries into the result. Half-transparent red at fraction 0 comes out as
    // opaque red, and fully clear blue at fraction 1 as opaque blue.
    expectRgb(blended(halfRed, Qt::white, 0), 255, 0, 0);
    expectRgb(blended(halfRed, clearBlue, 1), 0, 0, 255);
    // An unreadable colour counts as clear black.
    expectRgb(blended(QColor(), Qt::white, 0.25), 64, 64, 64);
}

TEST(TolmTheme, OrbGradientIsFlatInLightAndShadedInDark) {
    const QColor c = tint(Screen::privacy);
    const QGradientStops light = TolmTheme::light().orbGradient(c).stops();
    ASSERT_EQ(light.size(), 2);
    // In the light theme both stops are the tint itself, so the orb is flat.
    EXPECT_EQ(light[0].second, light[1].second);
    EXPECT_EQ(light[0].second, c);
    const QGradientStops dark = TolmTheme::dark().orbGradient(c).stops();
    ASSERT_EQ(dark.size(), 2);
    EXPECT_GT(dark[0].second.lightness(), c.lightness());
    EXPECT_LT(dark[1].second.lightness(), c.lightness());
    // The dark theme's top stop is the tint moved 18% toward white, and its bottom stop 12% toward
    // black.
    EXPECT_EQ(dark[0].second, blended(c, Qt::white, 0.18));
    EXPECT_EQ(dark[1].second, blended(c, Qt::black, 0.12));
    const QGradientStops brand = brandGradient().stops();
    ASSERT_EQ(brand.size(), 2);
    expectRgb(brand[0].second, 255, 194, 75);
    expectRgb(brand[1].second, 240, 133, 28);
}

TEST(WindowTheme, AWidgetOutsideAnyThemedWindowReadsTheDarkPalette) {
    QWidget loose;
    // A widget with no themed window, and even a null pointer, falls back to the dark palette.
    EXPECT_TRUE(themeOf(&loose).isDark);
    EXPECT_TRUE(themeOf(nullptr).isDark);
}

TEST(WindowTheme, ChildrenAndDialogsReadTheirWindowsPalette) {
    QWidget window;
    auto* inner = new QWidget(&window);
    auto* deeper = new QWidget(inner);
    // A Qt::Dialog child is a separate window, yet it still reads the theme of the window it was
    // created from.
    auto* dialog = new QWidget(&window, Qt::Dialog);
    auto* inDialog = new QWidget(dialog);
    applyTheme(&window, TolmTheme::light());
    for (QWidget* w : {&window, inner, deeper, dialog, inDialog}) EXPECT_FALSE(themeOf(w).isDark);
    EXPECT_EQ(dialog->palette().color(QPalette::Window), TolmTheme::light().ground);
    applyTheme(inner, TolmTheme::dark());  // any widget names its window
    for (QWidget* w : {&window, inner, deeper, dialog, inDialog}) EXPECT_TRUE(themeOf(w).isDark);
    // Retheming also rewrites the window's own palette, so WindowText becomes the dark ink.
    EXPECT_EQ(window.palette().color(QPalette::WindowText), TolmTheme::dark().ink);
}
