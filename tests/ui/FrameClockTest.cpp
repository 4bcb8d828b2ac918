/*
 * Checks FrameClock, which runs only while it is wanted, its widget is visible and motion is
 * allowed. Also checks its reference clock.
 */
#include "ui/FrameClock.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "ui/ReduceMotion.h"

using namespace tolm::ui;

TEST(FrameClock, RunsOnlyWhileWantedVisibleAndMotionAllowed) {
    // Forcing the motion setting keeps the desktop's own preference out of the result.
    setReduceMotionOverride(false);
    QWidget parent;
    auto* widget = new QWidget(&parent);
    FrameClock clock(widget);
    clock.setWanted(true);
    EXPECT_FALSE(clock.isRunning());  // not shown yet
    parent.show();
    EXPECT_TRUE(clock.isRunning());
    // Visibility follows the whole chain of ancestors, not just the widget itself.
    parent.hide();  // hiding an ancestor stops it too
    EXPECT_FALSE(clock.isRunning());
    parent.show();
    EXPECT_TRUE(clock.isRunning());
    clock.setWanted(false);
    EXPECT_FALSE(clock.isRunning());

    setReduceMotionOverride(true);
    clock.setWanted(true);
    EXPECT_FALSE(clock.isRunning());
    setReduceMotionOverride(false);
    // After the motion setting changes, the clock is refreshed before it is checked.
    clock.refresh();
    EXPECT_TRUE(clock.isRunning());
    // nullopt hands the setting back to the system for later tests.
    setReduceMotionOverride(std::nullopt);
}

// The test checks bounds rather than an exact value, since the count moves with the clock.
TEST(FrameClock, ReferenceSecondsCountFrom2001) {
    // 2026 is about 25 years after the reference date.
    const double years = FrameClock::referenceSeconds() / (365.25 * 86400);
    EXPECT_GT(years, 20);
    EXPECT_LT(years, 100);
}
