/*
 * Drives a ModuleCard inside a shown, themed window with hand-built mouse moves, leave events and
 * clicks, then reads back its animated look, its hit area, its action count, its height for a
 * given width and its rolling value change. The Fixture places the card at its own size hint and
 * waits until the window is exposed, so that hovering starts from a settled state. Hover and
 * clicks aim at frameRect(), while the band outside it belongs to the shadow and must react to
 * neither. Tests that set the reduce-motion override, which is global, reset it to nullopt before
 * returning.
 */
#include "ui/widgets/ModuleCard.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

// The tint given to every card; the hovered outline is expected to be this colour at half alpha.
const QColor kTint(0x32, 0xC7, 0x7B);

// A move with no buttons held, so the card sees plain hover; the global position is mapped from
// the widget so both coordinates agree.
void moveTo(QWidget* widget, QPointF pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A bare Leave, as sent when the pointer exits, without moving the pointer anywhere.
void leave(QWidget* widget) {
    QEvent leaveEvent(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leaveEvent);
}

// clicks counts how often the card's action runs; card is created with the window as its parent
// argument.
struct Fixture {
    int clicks = 0;
    QWidget window;
    ModuleCard* card;

    explicit Fixture(const TolmTheme& theme) {
        // The action lambda captures this, so the fixture must still exist when a click delivers
        // it.
        card = new ModuleCard(
            "sparkles", QStringLiteral("Reclaimable"), QStringLiteral("4.82 GB"), QStringLiteral("caches and logs"),
            kTint, [this] { ++clicks; }, &window);
        // Sized to its own hint so the frame and its shadow margin sit exactly where the card lays
        // them out.
        card->setGeometry(0, 0, card->sizeHint().width(), card->sizeHint().height());
        applyTheme(&window, theme);
        window.show();
        // Let the window's own enter and leave traffic pass before hovering.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Flushes the queued events left over from showing the window.
        QCoreApplication::processEvents();
    }
};

TEST(ModuleCard, HoverOverTheFrameReachesTheHoverLookAndLeavingReturns) {
    const TolmTheme theme = TolmTheme::light();
    Fixture f(theme);
    ModuleCard* card = f.card;
    // At rest the card shows surface fill, a hairline outline and a shadow radius of 6.
    EXPECT_EQ(card->currentFill(), theme.surface);
    EXPECT_EQ(card->currentOutline(), theme.hairline);
    EXPECT_EQ(card->currentShadowRadius(), 6.0);

    moveTo(card, card->frameRect().center());
    EXPECT_TRUE(card->isHovered());
    // hoverProgress animates, so the end-state colours are read only after it reaches exactly 1.0,
    // waiting at most 2 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->hoverProgress() == 1.0; }, 2000));
    QColor halfTint = kTint;
    halfTint.setAlphaF(0.5f);
    EXPECT_EQ(card->currentFill(), theme.surfaceHi);
    // Compared as packed rgba, so only the 8-bit channels must match, not the float alpha behind
    // 0.5.
    EXPECT_EQ(card->currentOutline().rgba(), halfTint.rgba());
    EXPECT_EQ(card->currentShadowRadius(), 12.0);

    leave(card);
    // The hover flag drops at once; the look then animates back to rest.
    EXPECT_FALSE(card->isHovered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->hoverProgress() == 0.0; }, 2000));
    EXPECT_EQ(card->currentFill(), theme.surface);
    EXPECT_EQ(card->currentShadowRadius(), 6.0);
}

TEST(ModuleCard, TheShadowMarginIsNotPartOfTheCard) {
    Fixture f(TolmTheme::dark());
    // A point 4 px left of the frame's edge, on its middle line, which lies in the shadow margin.
    const QPointF inMargin(f.card->frameRect().left() - 4, f.card->frameRect().center().y());
    moveTo(f.card, inMargin);
    EXPECT_FALSE(f.card->isHovered());
    // A full press and release there must not reach the action.
    QTest::mouseClick(f.card, Qt::LeftButton, {}, inMargin.toPoint());
    EXPECT_EQ(f.clicks, 0);
}

TEST(ModuleCard, AClickCallsTheActionOnce) {
    Fixture f(TolmTheme::dark());
    QTest::mouseClick(f.card, Qt::LeftButton, {}, f.card->frameRect().center().toPoint());
    EXPECT_EQ(f.clicks, 1);
    // A second click adds exactly one more call, so no click is counted twice.
    QTest::mouseClick(f.card, Qt::LeftButton, {}, f.card->frameRect().center().toPoint());
    EXPECT_EQ(f.clicks, 2);
}

TEST(ModuleCard, IsAtLeast140TallAndALongTitleMakesItTaller) {
    // The shortest texts must still give at least 140, both from heightForWidth and from the
    // minimum size hint.
    ModuleCard shortCard("sparkles", QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("d"), kTint);
    EXPECT_GE(shortCard.heightForWidth(300), 140);
    EXPECT_GE(shortCard.minimumSizeHint().height(), 140);

    // The title is 18 characters repeated 12 times, 216 in all; the detail is 14 characters
    // repeated 40 times, 560 in all.
    ModuleCard longTitle("sparkles", QString(QStringLiteral("a long title word ")).repeated(12), QStringLiteral("1"),
                         QStringLiteral("d"), kTint);
    ModuleCard longDetail("sparkles", QStringLiteral("A"), QStringLiteral("1"),
                          QString(QStringLiteral("a long detail ")).repeated(40), kTint);
    EXPECT_GT(longTitle.heightForWidth(300), shortCard.heightForWidth(300));
    // At 300 px only a longer title adds height; a long detail leaves it unchanged.
    EXPECT_EQ(longDetail.heightForWidth(300), shortCard.heightForWidth(300));
}

TEST(ModuleCard, AnAnimatedValueChangeRollsAndAPlainOneDoesNot) {
    // Forces motion on, whatever the system setting is.
    setReduceMotionOverride(false);
    Fixture f(TolmTheme::dark());
    f.card->setValue(QStringLiteral("5.10 GB"));
    EXPECT_FALSE(f.card->isRolling());
    EXPECT_EQ(f.card->value(), QStringLiteral("5.10 GB"));
    // With animation requested, value() already reports the new text while the roll is running.
    f.card->setValue(QStringLiteral("5.20 GB"), true);
    EXPECT_TRUE(f.card->isRolling());
    EXPECT_EQ(f.card->value(), QStringLiteral("5.20 GB"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.card->isRolling(); }, 5000));

    setReduceMotionOverride(true);
    // Under reduce motion, an animated request changes the value without rolling.
    f.card->setValue(QStringLiteral("5.30 GB"), true);
    EXPECT_FALSE(f.card->isRolling());
    setReduceMotionOverride(std::nullopt);
}

}  // namespace
}  // namespace tolm::ui
