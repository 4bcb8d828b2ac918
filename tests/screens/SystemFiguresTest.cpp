/*
 * Checks the pure helpers behind the system screen: capacity figures derived from a volume's three
 * numbers, and the texts shown for skipped folders and for a snapshot's kind and date.
 */
#include "screens/system/SystemFigures.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/LocalSnapshots.h"

namespace tolm::screens {
namespace {

using services::LocalSnapshot;

using test::snapshot;

}  // namespace

TEST(SystemFigures, CapacityIsClampedAtZero) {
    // Each volume is three positional numbers. The first case traces as used = 500 − 200 = 300,
    // free = 200, reserved = 260 − 200 = 60. The next two cases show that each subtraction is
    // floored at zero.
    struct Case {
        services::VolumeInfo volume;
        CapacityFigures expected;
    } cases[] = {
        {{500, 200, 260}, {500, 300, 200, 60}},
        {{500, 200, 150}, {500, 300, 200, 0}},  // important below available: no reserve
        {{500, 700, 700}, {500, 0, 700, 0}},    // available above total: nothing used
        {{0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto figures = capacityFigures(c.volume);
        ASSERT_TRUE(figures.has_value());
        EXPECT_EQ(figures->total, c.expected.total);
        EXPECT_EQ(figures->used, c.expected.used);
        EXPECT_EQ(figures->free, c.expected.free);
        EXPECT_EQ(figures->reserved, c.expected.reserved);
    }
    // No volume at all yields no figures rather than a set of zeros.
    EXPECT_FALSE(capacityFigures(std::nullopt).has_value());
}

TEST(SystemFigures, Texts) {
    EXPECT_EQ(blockedFoldersText(0), QString());
    EXPECT_EQ(blockedFoldersText(1), QStringLiteral("1 folder skipped during the scan — normal."));
    EXPECT_EQ(blockedFoldersText(12345), QStringLiteral("12345 folders skipped during the scan — normal."));
    EXPECT_EQ(snapshotKindText(snapshot("2", true, true)), QStringLiteral("OS update"));
    EXPECT_EQ(snapshotKindText(snapshot("4", true, false)), QStringLiteral("Timeline"));
    EXPECT_EQ(snapshotDateText(snapshot("4", true)), QStringLiteral("no date"));
    LocalSnapshot dated = snapshot("5", true);
    // The date is the current time, so only the absence of the placeholder is checked.
    dated.date = std::chrono::system_clock::now();
    EXPECT_NE(snapshotDateText(dated), QStringLiteral("no date"));
}

}  // namespace tolm::screens
