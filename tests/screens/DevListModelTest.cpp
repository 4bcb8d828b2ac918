/*
 * Tests DevListModel, the grouped row view over a DevCleanupModel: one header row per category,
 * with a group's item rows shown only while that group is open. Each test seeds the cleanup model
 * with fixed items, builds the list over the same items and the home folder "/h", then checks
 * rows, roles and tick counts. Ticks and the age filter are changed on the cleanup model, so the
 * test calls refreshTicks or rebuild itself before it reads the list again.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <chrono>

#include "screens/reclaim/DevListModel.h"

using namespace tolm::screens;
using tolm::engine::Reclaimable;
using tolm::engine::ReclaimSafety;
using tolm::model::DevCleanupModel;

namespace {

// A fixed clock, so each item's age is exact. The backend's now returns this same point.
const tolm::engine::TimePoint kNow = tolm::engine::timePointFrom(1'800'000'000);

Reclaimable item(std::string path, qint64 size, std::string category, ReclaimSafety safety, int daysAgo) {
    Reclaimable r;
    r.id = path;
    r.path = std::move(path);
    r.size = size;
    r.categoryID = std::move(category);
    r.safety = safety;
    // The extra second puts each item just past a whole number of days. A 30-day item is then a
    // little more than 30 days old and never sits exactly on a boundary.
    r.lastModified = kNow - std::chrono::hours(24 * daysAgo) - std::chrono::seconds(1);
    return r;
}

// The lock check runs Cleaner::runningConflict against the names in running, read through the
// pointer on every call. Clean-up returns no records and sizing returns 0, so nothing on disk is
// touched.
DevCleanupModel::Backend backend(std::vector<std::string>* running) {
    DevCleanupModel::Backend b;
    b.now = [] { return kNow; };
    b.runningConflicts = [running](const tolm::model::ReclaimItems& items) {
        std::unordered_map<std::string, std::string> out;
        for (const auto& r : items) {
            // Only items with a conflict get an entry, keyed by the item's id.
            if (auto name = tolm::engine::Cleaner::runningConflict(r, *running)) out.emplace(r.id, *name);
        }
        return out;
    };
    b.cleanup.prepareCleanup = [](bool) -> tolm::model::ReclaimCleanup {
        return [](const tolm::model::ReclaimItems&) { return std::vector<tolm::engine::Cleaner::Record>{}; };
    };
    b.cleanup.sizeOfItem = [](const std::string&, const tolm::engine::CancelFlag*) { return std::int64_t{0}; };
    return b;
}

}  // namespace

TEST(DevListModel, HeadersOpenAndCloseAndTicksFollowTheModel) {
    std::vector<std::string> running{"Code"};
    DevCleanupModel cleanup(backend(&running));
    tolm::model::ReclaimItems items{
        item("/h/a/node_modules", 500, "node_modules", ReclaimSafety::regenerates, 30),
        item("/h/b/node_modules", 700, "node_modules", ReclaimSafety::regenerates, 3),
        item("/h/.config/Code/Cache", 300, "electron_cache", ReclaimSafety::safe, 40),
        item("/h/.config/Slack/Cache", 100, "electron_cache", ReclaimSafety::safe, 40),
    };
    cleanup.seed(items);
    DevListModel list(
        cleanup, [&]() -> const tolm::model::ReclaimItems& { return items; }, "/h");

    // 14 days: the 3-day-old node_modules is hidden.
    ASSERT_EQ(list.rowCount(), 2);
    // Headers show the category's label, not its id: "electron_cache" reads "App caches
    // (Electron)".
    EXPECT_EQ(list.index(0).data().toString(), "node_modules");
    EXPECT_EQ(list.index(1).data().toString(), "App caches (Electron)");
    EXPECT_EQ(list.index(0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // The locked Code cache is not tickable: the Slack one alone decides.
    EXPECT_EQ(list.counts(1), std::make_pair(1, 1));

    // Opening a group inserts its items under its header. The two caches make four rows: headers
    // at 0 and 1, items at 2 and 3.
    list.toggleExpanded("electron_cache");
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_TRUE(list.index(1).data(DevListModel::expandedRole).toBool());
    EXPECT_EQ(list.index(2).data().toString(), "/h/.config/Code/Cache");
    // folderRole gives the item's parent folder, with the home prefix "/h" written as "~".
    EXPECT_EQ(list.index(2).data(DevListModel::folderRole).toString(), "~/.config/Code") << "as the uninstall sheet";
    EXPECT_FALSE(list.index(1).data(DevListModel::folderRole).isValid()) << "a header has no folder";
    EXPECT_TRUE(list.index(2).data(DevListModel::lockedRole).toBool());
    EXPECT_EQ(list.index(2).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);  // ticked, but locked
    EXPECT_EQ(list.index(3).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);

    // Ticks change through the cleanup model, not the list. The list shows the change only after
    // refreshTicks. The header goes to Unchecked because its one tickable item is now unticked.
    cleanup.toggle(*list.item(list.index(3)));
    list.refreshTicks();
    EXPECT_EQ(list.index(3).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_EQ(list.index(1).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

    cleanup.setAgeDays(0);
    list.rebuild();
    // Age 0 shows both node_modules items. Rebuild keeps electron_cache open, so the rows are 1 +
    // 1 + 2.
    EXPECT_EQ(list.rowCount(), 4);  // node_modules (2 items, closed) first, then the open caches group
    EXPECT_EQ(list.index(0).data().toString(), "node_modules");
    EXPECT_TRUE(list.isExpanded("electron_cache"));

    list.toggleExpanded("electron_cache");
    EXPECT_EQ(list.rowCount(), 2);
}

// Checks that one large group still filters, counts and sorts.
TEST(DevListModel, TenThousandItemsInOneGroup) {
    std::vector<std::string> running;
    DevCleanupModel cleanup(backend(&running));
    tolm::model::ReclaimItems items;
    for (int i = 0; i < 10'000; ++i)
        items.push_back(item("/h/p" + std::to_string(i) + "/node_modules", 1000 + i, "node_modules",
                             ReclaimSafety::regenerates, i % 60));
    cleanup.seed(items);
    DevListModel list(
        cleanup, [&]() -> const tolm::model::ReclaimItems& { return items; }, "/h");
    list.toggleExpanded("node_modules");
    // Row 0 is the group's header, so the item rows are the row count minus one.
    const int shownAt14 = list.rowCount() - 1;
    EXPECT_GT(shownAt14, 7'000);
    EXPECT_LT(shownAt14, 10'000);
    // Nothing is running, so every shown item is tickable and ticked, and both numbers in counts
    // equal the shown count.
    EXPECT_EQ(list.counts(0), std::make_pair(shownAt14, shownAt14));
    // Largest first.
    EXPECT_GE(list.item(list.index(1))->size, list.item(list.index(2))->size);

    cleanup.setAgeDays(0);
    list.rebuild();
    // With age 0, all 10,000 items show under their open header.
    EXPECT_EQ(list.rowCount(), 10'001);
}
