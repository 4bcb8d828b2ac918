/*
 * Checks ShareBar's fill width on a 220-wide bar across shares, minimums and the evenWhenEmpty
 * flag, and that share() stays in 0..1.
 */
#include <gtest/gtest.h>

#include "ui/widgets/ShareBar.h"

namespace tolm::ui {
namespace {

TEST(ShareBar, FillsItsShareAndNeverLessThanItsMinimum) {
    struct Case {
        double share;
        double minimum;
        bool evenWhenEmpty;
        double fill;  // of a 220-wide bar
    };
    // For example, 0.5 of 220 gives 110. A share of 0.001 would give 0.22 but is lifted to the
    // minimum of 6. A share of 0 stays 0 unless evenWhenEmpty is set. A minimum of 300 is capped
    // at the bar's 220. Shares of 1.5 and -1 are clamped.
    const Case cases[] = {
        {0, 6, false, 0},  {0.001, 6, false, 6}, {0.5, 6, false, 110}, {1, 6, false, 220},   {1.5, 6, false, 220},
        {-1, 6, false, 0}, {0, 4, true, 4},      {0.25, 4, true, 55},  {0.5, 0, false, 110}, {0, 300, true, 220},
    };
    for (const Case& c : cases) {
        ShareBar bar;
        bar.resize(220, 6);
        bar.setMinimumFill(c.minimum, c.evenWhenEmpty);
        bar.setShare(c.share);
        EXPECT_DOUBLE_EQ(bar.fillWidth(), c.fill) << c.share << " min " << c.minimum;
        EXPECT_GE(bar.share(), 0);
        EXPECT_LE(bar.share(), 1);
    }
}

}  // namespace
}  // namespace tolm::ui
