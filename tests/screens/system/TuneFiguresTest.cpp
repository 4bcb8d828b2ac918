/*
 * Checks the figures behind the Tune screen's memory card. The pressure word switches at 70% and
 * 90% of total memory, and the bar's fill never drops below its 4 px minimum. The reclaim offer
 * names a size only once the survey has finished with a nonzero size.
 */
#include <gtest/gtest.h>

#include "screens/system/HealthFigures.h"
#include "screens/system/TuneFigures.h"
#include "ui/widgets/ShareBar.h"

using namespace tolm::screens;

TEST(TuneFigures, PressureWordAndBar) {
    struct Case {
        int64_t total;
        int64_t used;
        const char* word;
        double fill;  // of a 200-wide bar
    };
    // On a 200-wide bar: 699 of 1000 is 0.699 × 200 = 139.8 px and still "normal", while 700 turns
    // "elevated". Either a zero total or 10 of 1000 (2 px) falls back to the 4 px minimum.
    for (const Case& c :
         {Case{0, 0, "normal", 4}, Case{0, 50, "normal", 4}, Case{1000, 0, "normal", 4}, Case{1000, 10, "normal", 4},
          Case{1000, 699, "normal", 139.8}, Case{1000, 700, "elevated", 140}, Case{1000, 899, "elevated", 179.8},
          Case{1000, 900, "high", 180}, Case{1000, 1000, "high", 200}}) {
        tolm::services::MemoryStats memory;
        memory.total = c.total;
        memory.used = c.used;
        EXPECT_EQ(pressureWord(memory), QString::fromUtf8(c.word)) << c.used << " of " << c.total;
        // The Tune screen's bar: the memory in use, at least 4 px.
        tolm::ui::ShareBar bar;
        bar.setMinimumFill(4, true);
        bar.resize(200, 10);
        bar.setShare(memoryFraction(memory));
        EXPECT_NEAR(bar.fillWidth(), c.fill, 1e-9) << c.used << " of " << c.total;
    }
}

TEST(HealthFigures, ReclaimOffer) {
    EXPECT_EQ(reclaimOfferTitle(false, 0), "Find junk to clean");
    // While the first argument is false, the byte count is ignored whatever it holds.
    EXPECT_EQ(reclaimOfferTitle(false, 5'000'000), "Find junk to clean");  // before or during a survey
    EXPECT_EQ(reclaimOfferTitle(true, 0), "Find junk to clean");
    // The size is shown in decimal units: 1'230'000'000 bytes reads as 1.23 GB.
    EXPECT_EQ(reclaimOfferTitle(true, 1'230'000'000), "Reclaim 1.23 GB");
}
