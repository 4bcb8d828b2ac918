/*
 * Checks parseSnapshotListing, which turns a block listing into snapshot records, and the helpers
 * that pull a timestamp out of a snapshot name. A tree line with a UUID opens a block, and the
 * Name and Purgeable lines after it fill the current record; a record is kept only once it has a
 * name. Dates are compared through localSeconds, so parsed timestamps are expected in local time.
 */
#include "support/LocalTime.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "services/SnapshotListing.h"

using namespace tolm::services;

namespace {

// A listing as the block-printing tools write it: tree marks, a UUID line,
// then the details of that snapshot.
constexpr const char* kTwoSnapshots =
    "Snapshots for volume1 (2 found)\n"
    "|\n"
    "+-- 6F0F0C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6\n"
    "|   Name:        com.example.backup.2026-12-14-181500.local\n"
    "|   XID:         123456\n"
    "|   Purgeable:   Yes\n"
    "|\n"
    "+-- 0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\n"
    "    Name:        com.example.os.update-ABCDEF\n"
    "    XID:         123999\n"
    "    Purgeable:   No\n"
    "    NOTE:        This snapshot limits the minimum size of its container\n";

using tolm::test::localSeconds;

}  // namespace

TEST(SnapshotListing, TwoBlocksInOrder) {
    auto snapshots = parseSnapshotListing(kTwoSnapshots);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].uuid, "6F0F0C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");
    EXPECT_EQ(snapshots[0].name, "com.example.backup.2026-12-14-181500.local");
    EXPECT_TRUE(snapshots[0].purgeable);
    EXPECT_FALSE(snapshots[0].isOSUpdate);
    ASSERT_TRUE(snapshots[0].date.has_value());
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*snapshots[0].date), localSeconds(2026, 12, 14, 18, 15, 0));

    EXPECT_EQ(snapshots[1].uuid, "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");  // lower case accepted
    EXPECT_EQ(snapshots[1].name, "com.example.os.update-ABCDEF");
    EXPECT_FALSE(snapshots[1].purgeable);
    EXPECT_TRUE(snapshots[1].isOSUpdate);
    EXPECT_FALSE(snapshots[1].date.has_value());
    // id() gives the UUID when there is one and falls back to the name otherwise, as the nameFirst
    // case shows.
    EXPECT_EQ(snapshots[1].id(), snapshots[1].uuid);
}

TEST(SnapshotListing, BlockWithoutNameIsDropped) {
    auto snapshots = parseSnapshotListing(
        "+-- 11111111-1111-1111-1111-111111111111\n"
        "|   Purgeable:   Yes\n"
        "+-- 22222222-2222-2222-2222-222222222222\n"
        "|   Name:        second\n"
        "|   Purgeable:   No\n");
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].uuid, "22222222-2222-2222-2222-222222222222");
    EXPECT_EQ(snapshots[0].name, "second");
    // The dropped block's flag was not reset by a UUID that closed nothing,
    // but the second block's own line sets it.
    EXPECT_FALSE(snapshots[0].purgeable);
}

TEST(SnapshotListing, EdgeCases) {
    EXPECT_TRUE(parseSnapshotListing("").empty());
    EXPECT_TRUE(parseSnapshotListing("Error: no such volume\n").empty());

    // A Name line with no UUID line before it still makes a record, with an empty uuid.
    auto nameFirst = parseSnapshotListing("Name: lonely\n");
    ASSERT_EQ(nameFirst.size(), 1u);
    EXPECT_EQ(nameFirst[0].uuid, "");
    EXPECT_EQ(nameFirst[0].id(), "lonely");

    // The OS-update test is case-sensitive: only the lower-case, hyphenated os-update sets
    // isOSUpdate, as the a-os-update-b case shows.
    for (const char* name : {"Name: com.example.OS-UPDATE.x\n", "Name: OS.Update\n"}) {
        auto capitals = parseSnapshotListing(name);
        ASSERT_EQ(capitals.size(), 1u);
        EXPECT_FALSE(capitals[0].isOSUpdate) << name;
    }
    auto twoNames = parseSnapshotListing("Name: first\nName: second\n");
    ASSERT_EQ(twoNames.size(), 1u);  // a later Name: line replaces the earlier one
    EXPECT_EQ(twoNames[0].name, "second");
    EXPECT_TRUE(parseSnapshotListing("Name: a-os-update-b\n")[0].isOSUpdate);

    // A UUID one hex digit short is not taken as a UUID, yet the block still keeps its name.
    auto notUUID = parseSnapshotListing("+-- 6F0F0C3A-1B2C-4D5E-8F90-A1B2C3D4E5F\n|   Name: x\n");
    ASSERT_EQ(notUUID.size(), 1u);
    EXPECT_EQ(notUUID[0].uuid, "");
}

TEST(SnapshotListing, DateTokens) {
    // snapshotDateToken returns the first yyyy-mm-dd-hhmmss run anywhere in the name without
    // checking the calendar, and the whole name when there is none. snapshotDate rejects month 13,
    // 30 February and hour 24, accepts 29 February in a leap year, and uses the first of two
    // tokens.
    EXPECT_EQ(snapshotDateToken("com.example.backup.2026-12-14-181500.local"), "2026-12-14-181500");
    EXPECT_EQ(snapshotDateToken("plain name"), "plain name");
    EXPECT_EQ(snapshotDateToken("x2026-13-01-000000y"), "2026-13-01-000000");
    EXPECT_FALSE(snapshotDate("x2026-13-01-000000y").has_value());  // month 13
    EXPECT_FALSE(snapshotDate("2026-02-30-120000").has_value());
    EXPECT_FALSE(snapshotDate("2026-02-28-240000").has_value());
    EXPECT_TRUE(snapshotDate("2024-02-29-235959").has_value());
    EXPECT_FALSE(snapshotDate("plain").has_value());
    auto date = snapshotDate("a2026-01-02-030405b2027-01-01-000000");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*date), localSeconds(2026, 1, 2, 3, 4, 5));
}
