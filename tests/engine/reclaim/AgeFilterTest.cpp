/*
 * Tests filterOlderThan, which keeps the items whose lastModified lies strictly more than a given
 * number of days before a supplied now, in their input order. The cases pin the cutoff down to the
 * nanosecond, show that day counts below one keep every item, and check that a huge day count
 * neither overflows nor keeps anything.
 */
#include "engine/reclaim/AgeFilter.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace tolm::engine;
using namespace std::chrono;

namespace {

// The path doubles as the id, so results compare as plain lists of paths.
Reclaimable itemAt(const std::string& path, TimePoint modified) {
    Reclaimable item;
    item.id = item.path = path;
    item.lastModified = modified;
    return item;
}

std::vector<std::string> ids(const std::vector<Reclaimable>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.id);
    return out;
}

}  // namespace

TEST(AgeFilter, BoundaryIsStrict) {
    // now carries nanoseconds, so a cutoff rounded to whole seconds would misplace
    // /nanosecond-older.
    const TimePoint now = timePointFrom(1'700'000'000, 123'456'789);
    const seconds fourteenDays(14 * 86'400);
    const std::vector<Reclaimable> items = {
        itemAt("/exactly", now - fourteenDays),
        itemAt("/second-older", now - fourteenDays - seconds(1)),
        itemAt("/nanosecond-older", now - fourteenDays - nanoseconds(1)),
        itemAt("/second-newer", now - fourteenDays + seconds(1)),
        itemAt("/ancient", timePointFrom(0)),
        itemAt("/future", now + hours(1)),
    };
    // Only items strictly before now minus 14 days pass: /exactly sits on the cutoff and drops,
    // while /second-newer and /future are newer.
    EXPECT_EQ(ids(filterOlderThan(items, 14, now)),
              (std::vector<std::string>{"/second-older", "/nanosecond-older", "/ancient"}));
}

TEST(AgeFilter, BelowOneDayKeepsEverything) {
    const TimePoint now = timePointFrom(1'700'000'000);
    const std::vector<Reclaimable> items = {itemAt("/a", now + hours(5)), itemAt("/b", now)};
    // 0 and -3 days keep every item, even one dated five hours after now.
    EXPECT_EQ(ids(filterOlderThan(items, 0, now)), ids(items));
    EXPECT_EQ(ids(filterOlderThan(items, -3, now)), ids(items));
    EXPECT_TRUE(filterOlderThan({}, 14, now).empty());
}

TEST(AgeFilter, HugeDayCountsKeepNothingAndDoNotOverflow) {
    const TimePoint now = timePointFrom(1'700'000'000);
    const std::vector<Reclaimable> items = {itemAt("/old", timePointFrom(-5'000'000'000))};
    // 2'147'483'647 days is about 1.86e14 seconds, and counted in nanoseconds it is far past the
    // signed 64-bit range; even an item about 158 years before the epoch must not pass.
    EXPECT_TRUE(filterOlderThan(items, 2'147'483'647, now).empty());
    // The same old item passes with one day, so the empty result above comes from the day count
    // alone.
    EXPECT_EQ(filterOlderThan(items, 1, now).size(), 1u);
}
