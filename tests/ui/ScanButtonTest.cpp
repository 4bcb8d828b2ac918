#include "ui/widgets/ScanButton.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

using Phase = ScanButton::Phase;

void moveTo(QWidget* widget, QPointF pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

struct Fixture {
    int presses = 0;
    QWidget window;
    ScanButton* button;

    explicit Fixture(Phase phase, std::int64_t bytes = 0, std::int64_t recoverable = 0) {
        button = new ScanButton(
            phase, bytes, recoverable, [this] { ++presses; }, &window);
        // Room around the control for its glow, which is drawn on the window.
        window.resize(560, 560);
        button->move(155, 155);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
    QPointF centre() const { return button->controlCenter(); }
    // A point on the ring, outside the disc but inside the control.
    QPointF onRing() const { return centre() + QPointF(ScanButton::kRingDiameter / 2, 0); }
    // A point in the glow, outside the 250 px control.
    QPointF inGlow() const { return centre() + QPointF(ScanButton::kControlSize / 2 + 20, 0); }
};

TEST(ScanButton, HoverRaisesTheGlowOnlyOverTheDisc) {
    Fixture f(Phase::idle);
    EXPECT_EQ(f.button->glowOpacity(), 0.3);
    moveTo(f.button, f.onRing());
    EXPECT_FALSE(f.button->isHovered());
    EXPECT_EQ(f.button->glowOpacity(), 0.3);
    moveTo(f.button, f.inGlow());
    EXPECT_EQ(f.button->glowOpacity(), 0.3);
    moveTo(f.button, f.centre() + QPointF(90, 0));
    EXPECT_TRUE(f.button->isHovered());
    EXPECT_EQ(f.button->glowOpacity(), 0.42);
    moveTo(f.button, f.onRing());
    EXPECT_EQ(f.button->glowOpacity(), 0.3);
    moveTo(f.button, f.centre());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.button, &leave);
    EXPECT_EQ(f.button->glowOpacity(), 0.3);
}

TEST(ScanButton, WhileScanningTheGlowStaysUpWhateverTheHover) {
    Fixture f(Phase::scanning, 1234);
    EXPECT_EQ(f.button->glowOpacity(), 0.55);
    moveTo(f.button, f.centre());
    EXPECT_EQ(f.button->glowOpacity(), 0.55);
}

TEST(ScanButton, OnlyAPressOnTheDiscCallsTheActionOnce) {
    Fixture f(Phase::idle);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, f.onRing().toPoint());
    QTest::mouseClick(f.button, Qt::LeftButton, {}, f.inGlow().toPoint());
    EXPECT_EQ(f.presses, 0);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, f.centre().toPoint());
    EXPECT_EQ(f.presses, 1);
    f.button->setPhase(Phase::finished);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, f.centre().toPoint());
    EXPECT_EQ(f.presses, 2);
}

TEST(ScanButton, IgnoresPressesAndKeysWhileScanning) {
    Fixture f(Phase::scanning);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, f.centre().toPoint());
    f.button->setFocus();
    QTest::keyClick(f.button, Qt::Key_Space);
    EXPECT_EQ(f.presses, 0);
}

TEST(ScanButton, FacesShowTheirOwnAmountOnly) {
    QWidget host;
    ScanButton idle(Phase::idle, 111'000, 222'000, {}, &host);
    EXPECT_EQ(idle.faceLines(), (QStringList{QStringLiteral("Scan"), QStringLiteral("your whole computer")}));
    ScanButton scanning(Phase::scanning, 1'500'000, 222'000, {}, &host);
    EXPECT_EQ(scanning.faceLines(), (QStringList{QStringLiteral("1.5 MB"), QString::fromUtf8("scanning…")}));
    ScanButton finished(Phase::finished, 1'500'000, 0, {}, &host);
    // Zero is a number, not a word.
    EXPECT_EQ(finished.faceLines(),
              (QStringList{QStringLiteral("0 bytes"), QStringLiteral("recoverable"), QStringLiteral("re-run")}));
}

TEST(ScanButton, ArcTurnsOncePerTurnTimeAndStandsStillUnderReduceMotion) {
    EXPECT_DOUBLE_EQ(ScanButton::arcAngle(0.0, false), 0.0);
    EXPECT_NEAR(ScanButton::arcAngle(0.35, false), 90.0, 1e-9);
    EXPECT_NEAR(ScanButton::arcAngle(1.4 * 1000 + 0.7, false), 180.0, 1e-6);
    EXPECT_EQ(ScanButton::arcAngle(123.456, true), 0.0);
}

// A layout gives the button the control's own 250 px; the glow spreads past
// it on the page beneath, and brightens when the pointer is on the disc.
TEST(ScanButton, TakesTheControlsSizeAndItsGlowSpreadsAroundIt) {
    QWidget host;
    applyTheme(&host, TolmTheme::dark());
    host.setAutoFillBackground(true);
    host.resize(600, 600);
    auto* button = new ScanButton(Phase::idle, 0, 0, {}, &host);
    EXPECT_EQ(button->size(), QSize(250, 250));
    EXPECT_EQ(button->sizeHint(), QSize(250, 250));
    button->move(175, 175);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QColor ground = TolmTheme::dark().ground;
    auto redAt = [&](QPoint p) { return host.grab().toImage().pixelColor(p).red(); };
    // 12 px left of the control, on its middle line; and a corner far from it.
    const QPoint beside(175 - 12, 300);
    const int restGlow = redAt(beside);
    EXPECT_GT(restGlow, ground.red() + 20);
    EXPECT_LE(std::abs(redAt(QPoint(5, 5)) - ground.red()), 2);
    moveTo(button, button->controlCenter());
    EXPECT_GT(redAt(beside), restGlow);
}

TEST(ScanButton, OnlyAnAnimatedChangeOfTheShownAmountRolls) {
    setReduceMotionOverride(false);
    Fixture f(Phase::scanning, 1'000);
    f.button->setBytes(2'000);
    EXPECT_FALSE(f.button->isRolling());
    f.button->setRecoverable(5'000, true);  // not shown while scanning
    EXPECT_FALSE(f.button->isRolling());
    f.button->setBytes(3'000'000, true);
    EXPECT_TRUE(f.button->isRolling());
    EXPECT_EQ(f.button->faceLines().front(), QStringLiteral("3 MB"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.button->isRolling(); }, 5000));
    setReduceMotionOverride(std::nullopt);
}

TEST(ScanButton, TheDrawnGlowAndDiscFollowThePhaseAndThePalette) {
    // The still parts are drawn once and kept; a new palette or phase must
    // never show the kept drawing of the old one.
    Fixture f(Phase::idle);
    const QPoint disc = (f.centre() + QPointF(0, -ScanButton::kDiscDiameter / 2 + 8)).toPoint();
    const QPoint glow = f.inGlow().toPoint();
    // The glow lies outside the button, on the window beneath it.
    auto pixel = [&](QPoint at) { return f.window.grab().toImage().pixelColor(f.button->mapTo(&f.window, at)); };
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    struct Case {
        TolmTheme theme;
        Phase phase;
    } cases[] = {{TolmTheme::dark(), Phase::idle},
                 {TolmTheme::light(), Phase::idle},
                 {TolmTheme::light(), Phase::scanning},
                 {TolmTheme::dark(), Phase::scanning}};
    // How far the glow's pixel lies from the accent: a stronger glow is nearer.
    const auto fromAccent = [](QColor c, QColor accent) {
        return std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
               std::abs(c.blue() - accent.blue());
    };
    std::map<QRgb, int> idleDistance;  // by palette
    for (const Case& c : cases) {
        applyTheme(&f.window, c.theme);
        f.button->setPhase(c.phase);
        EXPECT_TRUE(near(pixel(disc), c.theme.surface)) << pixel(disc).name().toStdString();
        const int distance = fromAccent(pixel(glow), c.theme.accent);
        if (c.phase == Phase::idle) idleDistance[c.theme.surface.rgb()] = distance;
        if (c.phase == Phase::scanning) {
            EXPECT_LT(distance, idleDistance.at(c.theme.surface.rgb()));
        }
    }
}

}  // namespace
}  // namespace tolm::ui
