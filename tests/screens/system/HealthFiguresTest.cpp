/*
 * Table tests for the health figure helpers: uptime text, gauge levels for load and battery,
 * memory and disk fractions, percent text and memory gigabytes. Each row streams its input into
 * the assertion, so a failure names the case.
 */
#include <gtest/gtest.h>

#include "screens/system/HealthFigures.h"

using namespace tolm::screens;

TEST(HealthFigures, FormatUptime) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "0m"}, Case{59, "0m"}, Case{59.9, "0m"}, Case{2530, "42m"}, Case{3600, "1h 0m"}, Case{18420, "5h 7m"},
          Case{86399, "23h 59m"}, Case{86400, "1d 0h"}, Case{90061, "1d 1h"}, Case{274000, "3d 4h"}}) {
        // Under an hour only whole minutes show, with partial minutes dropped (59.9 gives "0m").
        // Under a day it shows hours and minutes, and from 86,400 days and hours. For example,
        // 274,000 = 3×86,400 + 4×3,600 + 400, giving "3d 4h".
        EXPECT_EQ(formatUptime(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    }
}

TEST(HealthFigures, GaugeLevels) {
    struct Load {
        double fraction;
        GaugeLevel level;
    };
    for (const Load& c :
         {Load{0, GaugeLevel::fine}, Load{0.6999, GaugeLevel::fine}, Load{0.7, GaugeLevel::warning},
          Load{0.8999, GaugeLevel::warning}, Load{0.9, GaugeLevel::alert}, Load{1, GaugeLevel::alert}}) {
        // Load is fine below 0.7, a warning from 0.7 to below 0.9, and an alert from 0.9.
        EXPECT_EQ(loadLevel(c.fraction), c.level) << c.fraction;
    }
    struct Battery {
        int64_t percent;
        GaugeLevel level;
    };
    for (const Battery& c :
         {Battery{100, GaugeLevel::fine}, Battery{41, GaugeLevel::fine}, Battery{40, GaugeLevel::warning},
          Battery{16, GaugeLevel::warning}, Battery{15, GaugeLevel::alert}, Battery{0, GaugeLevel::alert}}) {
        // Battery is fine above 40 %, a warning from 16 to 40 and an alert at 15 and below.
        EXPECT_EQ(batteryLevel(c.percent), c.level) << c.percent;
    }
}

TEST(HealthFigures, FractionsAndTexts) {
    tolm::services::MemoryStats memory;
    // A default MemoryStats has a total of 0, which gives 0 rather than a division by zero.
    EXPECT_EQ(memoryFraction(memory), 0);  // total 0
    memory.total = 400;
    memory.used = 100;
    EXPECT_EQ(memoryFraction(memory), 0.25);
    EXPECT_EQ(diskFraction({0, 0, 0}), 0);
    EXPECT_EQ(diskFraction({1000, 250, 300}), 0.75);
    // A total of 0 gives 0, and values above the total give 0 rather than a negative fraction.
    EXPECT_EQ(diskFraction({1000, 1500, 1500}), 0);

    struct Percent {
        double fraction;
        const char* text;
    };
    for (const Percent& c :
         {Percent{0, "0%"}, Percent{0.004, "0%"}, Percent{0.375, "38%"}, Percent{0.125, "13%"}, Percent{1, "100%"}}) {
        // Halves round up (0.375 gives 38 %, 0.125 gives 13 %), and 0.004 rounds down to 0 %.
        EXPECT_EQ(percentText(c.fraction), QString::fromUtf8(c.text)) << c.fraction;
    }
    EXPECT_EQ(memoryGBText(int64_t{16} << 30), "16 GB");
    EXPECT_EQ(memoryGBText((int64_t{15} << 30) + (int64_t{1} << 29)), "16 GB");  // 15.5 rounds up
    // Bytes are divided by 2^30 and rounded: 8,000,000,000 / 2^30 ≈ 7.45 gives 7.
    EXPECT_EQ(memoryGBText(int64_t{8000000000}), "7 GB");
}
