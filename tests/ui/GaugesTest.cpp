/*
 * Covers the animation curves and the widgets that use them. The curves are the progress
 * highlight, ring arc, spring and orb pulse, plus the sparkline points. RingGauge,
 * ModuleProgressBar, RollingText and NumericLabel move only while shown and while motion is
 * allowed; otherwise they show the end value at once.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>

#include "ui/Fonts.h"
#include "ui/MotionCurves.h"
#include "ui/ReduceMotion.h"
#include "ui/RollingText.h"
#include "ui/widgets/ModuleProgressBar.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/RingGauge.h"
#include "ui/widgets/Sparkline.h"

using namespace tolm::ui;

TEST(MotionCurves, ProgressHighlightFollowsTheClock) {
    // Under reduced motion the phase stands at 0.5 whatever the time. Otherwise it repeats every
    // 1.5 s: 0.75 / 1.5 = 0.5, and 4.2 is 1.2 into its third cycle, giving 1.2 / 1.5 = 0.8.
    EXPECT_DOUBLE_EQ(progressHighlightPhase(123.4, true), 0.5);
    EXPECT_DOUBLE_EQ(progressHighlightPhase(0, false), 0);
    // A large time that is a whole number of cycles still gives exactly 0.
    EXPECT_DOUBLE_EQ(progressHighlightPhase(1.5 * 500000, false), 0);
    EXPECT_NEAR(progressHighlightPhase(0.75, false), 0.5, 1e-12);
    EXPECT_NEAR(progressHighlightPhase(3.0 + 1.2, false), 0.8, 1e-9);

    // Phase 0: fully hidden just left of the bar; phase 1: just right of it.
    const HighlightSpan start = progressHighlightSpan(300, 0);
    EXPECT_DOUBLE_EQ(start.width, 102);
    EXPECT_DOUBLE_EQ(start.left + start.width, 0);
    EXPECT_DOUBLE_EQ(progressHighlightSpan(300, 1).left, 300);
    // Standing still in the middle: each end 0.33 × W from the nearer bar end.
    const HighlightSpan middle = progressHighlightSpan(300, 0.5);
    EXPECT_NEAR(middle.left, 99, 1e-9);
    EXPECT_NEAR(300 - (middle.left + middle.width), 99, 1e-9);
}

// The fraction is clamped to [0.001, 1], so an arc never vanishes entirely.
TEST(MotionCurves, RingArcFraction) {
    EXPECT_DOUBLE_EQ(ringArcFraction(-2), 0.001);
    EXPECT_DOUBLE_EQ(ringArcFraction(0), 0.001);
    EXPECT_DOUBLE_EQ(ringArcFraction(0.42), 0.42);
    EXPECT_DOUBLE_EQ(ringArcFraction(1), 1);
    EXPECT_DOUBLE_EQ(ringArcFraction(7), 1);
}

// The spring rises from 0.2 toward 0.8 without passing it or turning back, checked every 0.02 s up
// to 1.5 s. It counts as settled by 1.5 s but not at 0.2 s.
TEST(MotionCurves, SpringSweepsWithoutOvershoot) {
    const CriticalSpring spring(0.2, 0.8, 0, 0.5);
    EXPECT_DOUBLE_EQ(spring.valueAt(0), 0.2);
    double previous = 0.2;
    for (double t = 0.02; t < 1.5; t += 0.02) {
        const double v = spring.valueAt(t);
        EXPECT_GE(v, previous - 1e-12) << t;
        EXPECT_LE(v, 0.8 + 1e-12) << t;
        previous = v;
    }
    EXPECT_GT(spring.valueAt(0.1), 0.2);
    EXPECT_LT(spring.valueAt(0.1), 0.8);
    EXPECT_FALSE(spring.settledAt(0.2));
    EXPECT_TRUE(spring.settledAt(1.5));
}

// The pulse repeats every 2 s and peaks at 1.04 at 1 s. It eases in, so at first it grows more
// slowly than a straight line would.
TEST(MotionCurves, OrbPulse) {
    EXPECT_DOUBLE_EQ(orbPulseScale(0), 1.0);
    EXPECT_NEAR(orbPulseScale(1), 1.04, 1e-9);
    EXPECT_NEAR(orbPulseScale(2), 1.0, 1e-9);
    EXPECT_NEAR(orbPulseScale(0.5), 1.02, 1e-6);  // the curve is symmetric
    EXPECT_NEAR(orbPulseScale(1.25), orbPulseScale(0.75), 1e-9);
    EXPECT_LT(orbPulseScale(0.1), 1.0 + 0.04 * 0.1);  // eases in
}

TEST(Sparkline, Points) {
    // Fewer than two values give no line.
    EXPECT_TRUE(sparklinePoints({}, 200, 46).empty());
    EXPECT_TRUE(sparklinePoints({5}, 200, 46).empty());

    // Points spread evenly from x 0 to the width. The lowest value sits at y = 46 − 2 = 44 and the
    // highest at 2. A flat series lies along the bottom, and a span under 1 is not stretched: 0.5
    // rises only half of 42.
    const auto flat = sparklinePoints({7, 7}, 200, 46);
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0], QPointF(0, 44));
    EXPECT_EQ(flat[1], QPointF(200, 44));

    const auto small = sparklinePoints({0, 0.5}, 200, 46);
    EXPECT_DOUBLE_EQ(small[1].y(), 44 - 21);  // half of H − 4 above the first

    // 200 is halfway between 100 and 300, so it sits at 44 − 21 = 23.
    const auto three = sparklinePoints({100, 300, 200}, 200, 46);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], QPointF(0, 44));
    EXPECT_EQ(three[1], QPointF(100, 2));
    EXPECT_EQ(three[2], QPointF(200, 23));
}

// Without a detail line the gauge is a fixed 118 square; a detail line makes it more than 8
// taller.
TEST(RingGauge, SizeFollowsTheDetailLine) {
    RingGauge bare(0.5, "50%", "disk", Qt::green);
    EXPECT_EQ(bare.size(), QSize(118, 118));
    RingGauge detailed(0.5, "50%", "disk", Qt::green, "120 GB of 500 GB free on this volume");
    EXPECT_GT(detailed.height(), 118 + 8);
    EXPECT_GE(detailed.width(), 118);
}

// While motion is allowed, a new value sweeps from the old one. Under reduced motion it jumps
// straight there, and an out-of-range value gets the same 0.001 floor as ringArcFraction.
TEST(RingGauge, ValueChangesSweepOnlyWhileMotionIsAllowed) {
    setReduceMotionOverride(false);
    QWidget window;
    auto* gauge = new RingGauge(0.2, "20%", "memory", Qt::green, {}, &window);
    window.show();
    gauge->setValue(0.8);
    EXPECT_TRUE(gauge->isAnimating());
    EXPECT_LT(gauge->shownFraction(), 0.8);

    setReduceMotionOverride(true);
    gauge->setValue(0.3);
    EXPECT_FALSE(gauge->isAnimating());
    EXPECT_DOUBLE_EQ(gauge->shownFraction(), 0.3);
    gauge->setValue(-1);
    EXPECT_DOUBLE_EQ(gauge->shownFraction(), 0.001);
    setReduceMotionOverride(std::nullopt);
}

// Under reduced motion the bar stands at phase 0.5, matching progressHighlightPhase. With motion
// allowed it animates only while shown.
TEST(ModuleProgressBar, StandsStillUnderReduceMotion) {
    setReduceMotionOverride(true);
    QWidget window;
    auto* bar = new ModuleProgressBar(Qt::blue, 300, &window);
    window.show();
    EXPECT_EQ(bar->size(), QSize(300, 6));
    EXPECT_FALSE(bar->isAnimating());
    EXPECT_DOUBLE_EQ(bar->phase(), 0.5);

    setReduceMotionOverride(false);
    QWidget moving;
    auto* bar2 = new ModuleProgressBar(Qt::blue, 300, &moving);
    EXPECT_FALSE(bar2->isAnimating());  // hidden: no frames
    moving.show();
    EXPECT_TRUE(bar2->isAnimating());
    moving.hide();
    EXPECT_FALSE(bar2->isAnimating());
    setReduceMotionOverride(std::nullopt);
}

// A non-animated change cuts short a roll in progress and shows the new text at once.
TEST(RollingText, RollsOnlyAnimatedChanges) {
    RollingText text;
    text.setText("12.4 GB", false);
    EXPECT_FALSE(text.isRolling());
    text.setText("12.9 GB", true);
    EXPECT_TRUE(text.isRolling());
    EXPECT_LT(text.progress(), 1.0);
    text.setText("13.0 GB", false);
    EXPECT_FALSE(text.isRolling());
    EXPECT_EQ(text.text(), "13.0 GB");
}

// setText without the flag, or any change under reduced motion, shows the new text at once.
TEST(NumericLabel, RollsWhileShownAndMotionIsAllowed) {
    setReduceMotionOverride(false);
    QWidget window;
    auto* label = new NumericLabel("1 GB", monoFont(18, QFont::Medium), ThemeRole::accent, &window);
    window.show();
    label->setText("2 GB", true);
    EXPECT_TRUE(label->isRolling());
    label->setText("3 GB");  // not animated: at once
    EXPECT_FALSE(label->isRolling());

    setReduceMotionOverride(true);
    label->setText("4 GB", true);
    EXPECT_FALSE(label->isRolling());
    EXPECT_EQ(label->text(), "4 GB");

    setReduceMotionOverride(false);
    setReduceMotionOverride(std::nullopt);
}
