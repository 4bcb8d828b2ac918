/*
 * Tests pin down the reclaim category table and the small value types around it. The table checks
 * require the rows to come back in a fixed order and require findCategory to return a pointer into
 * the same storage that allReclaimCategories exposes. The remaining tests fix how safety names
 * parse, how a reclaim method labels itself, and how categories and reclaimables compare and hash.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/reclaim/ReclaimCategory.h"
#include "engine/reclaim/ReclaimMethod.h"
#include "engine/reclaim/ReclaimSafety.h"
#include "engine/reclaim/Reclaimable.h"

namespace tolm::engine {
namespace {

// Each row must carry a unique id, stop recursion, and have a non-empty display name and note.
TEST(ReclaimCategoryTest, TableHasTwentyThreeUniqueRows) {
    const auto all = allReclaimCategories();
    ASSERT_EQ(all.size(), 23u);
    std::set<std::string_view> ids;
    for (const ReclaimCategory& row : all) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
        EXPECT_TRUE(row.stopRecursion) << row.id;
        EXPECT_FALSE(row.displayName.empty()) << row.id;
        EXPECT_FALSE(row.note.empty()) << row.id;
        // Comparing addresses rather than values means the lookup must hand back the table's own
        // row, not a copy, so both functions must share one stable storage.
        EXPECT_EQ(findCategory(row.id), &row);
    }
    // A map of the same size shows that no two ids collapsed into one entry.
    EXPECT_EQ(categoriesByID().size(), 23u);
}

// Rows are compared by position, so reordering the table fails this test even when the set of rows
// is unchanged.
TEST(ReclaimCategoryTest, RowsAsWritten) {
    struct Row {
        std::string_view id;
        std::string_view displayName;
        ReclaimSafety safety;
        bool appScoped;
    };
    const Row rows[] = {
        {"node_modules", "node_modules", ReclaimSafety::regenerates, false},
        {"derived_data", "Xcode DerivedData", ReclaimSafety::safe, false},
        {"ios_device_support", "iOS DeviceSupport", ReclaimSafety::review, false},
        {"core_simulator", "Unavailable simulators", ReclaimSafety::safe, false},
        {"expo", "Expo caches", ReclaimSafety::regenerates, false},
        {"gradle", "Gradle caches", ReclaimSafety::regenerates, false},
        {"android_system_images", "Android system images", ReclaimSafety::review, false},
        {"pnpm_store", "pnpm store", ReclaimSafety::safe, false},
        {"npm_cache", "npm cache", ReclaimSafety::safe, false},
        {"yarn_cache", "Yarn cache", ReclaimSafety::safe, false},
        {"cocoapods_cache", "CocoaPods cache", ReclaimSafety::safe, false},
        {"electron_cache", "App caches (Electron)", ReclaimSafety::safe, true},
        {"electron_workspace", "Editor workspace storage", ReclaimSafety::review, true},
        {"next_turbo", "Next / Turbo / Vercel", ReclaimSafety::regenerates, false},
        {"rust_target", "Rust target", ReclaimSafety::regenerates, false},
        {"python_pycache", "Python __pycache__", ReclaimSafety::safe, false},
        {"python_venv", "Python .venv", ReclaimSafety::review, false},
        {"ios_backups", "iOS device backups", ReclaimSafety::review, false},
        {"xcode_archives", "Xcode archives", ReclaimSafety::review, false},
        {"mail_downloads", "Mail downloads", ReclaimSafety::review, false},
        {"music_cache", "Music & Podcasts cache", ReclaimSafety::safe, false},
        {"photos_cache", "Photos cache", ReclaimSafety::safe, false},
        {"cut_short_removal", "Left from a deletion cut short", ReclaimSafety::review, false},
    };
    const auto all = allReclaimCategories();
    // This is an ASSERT so that the loop below never indexes past the shorter of the two arrays.
    ASSERT_EQ(std::size(rows), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, rows[i].id);
        EXPECT_EQ(all[i].displayName, rows[i].displayName) << rows[i].id;
        EXPECT_EQ(all[i].safety, rows[i].safety) << rows[i].id;
        EXPECT_EQ(all[i].appScoped, rows[i].appScoped) << rows[i].id;
    }
    EXPECT_EQ(findCategory("ios_backups")->note,
              "Local iPhone/iPad backups \u2014 only remove if you have another backup.");
}

// Lookup is exact and case-sensitive: a bare "target" does not reach "rust_target", and
// "Node_modules" misses "node_modules".
TEST(ReclaimCategoryTest, UnknownIdsGiveNothing) {
    EXPECT_EQ(findCategory("target"), nullptr);
    EXPECT_EQ(findCategory("Cache"), nullptr);
    EXPECT_EQ(findCategory(""), nullptr);
    EXPECT_EQ(findCategory("Node_modules"), nullptr);
}

TEST(ReclaimCategoryTest, CategoriesCompareById) {
    // Only the id is equal here. Every other field differs, so equality and hashing must look at
    // the id alone.
    ReclaimCategory a{"x", "A", ReclaimSafety::safe, "n", true, false};
    ReclaimCategory b{"x", "B", ReclaimSafety::review, "m", false, true};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ReclaimCategory>()(a), std::hash<ReclaimCategory>()(b));
}

// A name that does not parse gives an empty result rather than a default safety.
TEST(ReclaimSafetyTest, ParsesOnlyExactCaseNames) {
    EXPECT_EQ(reclaimSafetyFromRawValue("regenerates"), ReclaimSafety::regenerates);
    EXPECT_EQ(reclaimSafetyFromRawValue("safe"), ReclaimSafety::safe);
    EXPECT_FALSE(reclaimSafetyFromRawValue("Safe"));
    EXPECT_FALSE(reclaimSafetyFromRawValue("REVIEW"));
    EXPECT_FALSE(reclaimSafetyFromRawValue(""));
    ASSERT_EQ(kAllReclaimSafeties.size(), 3u);
    // "review" is the last of the three safeties.
    EXPECT_EQ(rawValue(kAllReclaimSafeties[2]), "review");
}

TEST(ReclaimMethodTest, LabelsAndEquality) {
    EXPECT_EQ(ReclaimMethod::trash().label(), "Trash");
    EXPECT_EQ(ReclaimMethod::command("/usr/bin/npm", {}).label(), "/usr/bin/npm");
    // A command's label is the program followed by each argument, separated by single spaces. With
    // no arguments, the label is the program alone.
    EXPECT_EQ(ReclaimMethod::command("/usr/bin/env", {"npm", "cache", "clean", "--force"}).label(),
              "/usr/bin/env npm cache clean --force");

    // Equality covers the program, the argument order and the kind of method.
    const auto ab = ReclaimMethod::command("/t", {"a", "b"});
    EXPECT_EQ(ab, ReclaimMethod::command("/t", {"a", "b"}));
    EXPECT_NE(ab, ReclaimMethod::command("/t", {"b", "a"}));
    EXPECT_NE(ab, ReclaimMethod::command("/u", {"a", "b"}));
    EXPECT_NE(ab, ReclaimMethod::trash());
    EXPECT_EQ(ReclaimMethod::trash(), ReclaimMethod::trash());
}

// A Reclaimable's equality and hash follow its id only. Size and method are ignored, and changing
// the id alone breaks equality.
TEST(ReclaimableTest, IdentityIsTheId) {
    Reclaimable a;
    a.id = a.path = "/home/u/p/node_modules";
    a.size = 10;
    Reclaimable b = a;
    b.size = 99;
    b.method = ReclaimMethod::command("/x", {});
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Reclaimable>()(a), std::hash<Reclaimable>()(b));
    b.id = "/other";
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tolm::engine
