#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/reclaim/Cleaner.h"
#include "model/AppSettings.h"
#include "model/DevCleanupModel.h"
#include "model/ModelTestSupport.h"
#include "model/ReclaimCleaner.h"
#include "support/CleanupRecords.h"
#include "support/ModelTestAccess.h"
#include "support/TempHome.h"

using tolm::model::DevCleanupModelTestAccess;

using namespace tolm::model;
using tolm::engine::Reclaimable;
using tolm::engine::ReclaimMethod;
using tolm::engine::ReclaimSafety;
using Record = tolm::engine::Cleaner::Record;
using tolm::model::test::item;

namespace {

const tolm::engine::TimePoint kNow = tolm::engine::timePointFrom(1'800'000'000);
constexpr std::int64_t kDay = 86'400;

Reclaimable aged(Reclaimable r, std::int64_t secondsAgo) {
    r.lastModified = kNow - std::chrono::seconds(secondsAgo);
    return r;
}

// A small world: a fixed clock, a process list the test edits, a Cleaner that
// records what it was handed and answers from a table, folder sizes from a
// table (for the tools' clean-ups).
struct FakeWorld {
    std::vector<std::string> running;
    int conflictLookups = 0;

    std::mutex lock;
    std::vector<std::vector<std::string>> cleanedBatches;
    std::map<std::string, tolm::test::CleanupAnswer> answerOf;  // default movedWhole
    std::map<std::string, std::int64_t> sizeNow;                // what sizeOfItem answers
    std::map<std::string, std::int64_t> sizeAfter;              // sizeOfItem after the clean
    bool cleaned = false;
    std::vector<std::string> kept;
    std::atomic<bool> release{true};
    std::thread::id cleanerThread;

    DevCleanupModel::Backend backend() {
        DevCleanupModel::Backend b;
        b.now = [] { return kNow; };
        b.runningConflicts = [this](const ReclaimItems& items) {
            ++conflictLookups;
            std::unordered_map<std::string, std::string> conflicts;
            for (const Reclaimable& r : items) {
                if (auto name = tolm::engine::Cleaner::runningConflict(r, running)) conflicts.emplace(r.id, *name);
            }
            return conflicts;
        };
        // As the application's: the rules are taken when the clean-up starts.
        b.cleanup.prepareCleanup = [this](bool hardDelete) -> ReclaimCleanup {
            tolm::model::CleanupRequest request;
            request.hardDelete = hardDelete;
            request.rules.scanRoots = kept;
            return [this, request](const ReclaimItems& items) { return clean(items, request); };
        };
        b.cleanup.sizeOfItem = [this](const std::string& path, const tolm::engine::CancelFlag*) {
            std::lock_guard guard(lock);
            const auto& table = cleaned ? sizeAfter : sizeNow;
            const auto it = table.find(path);
            return it == table.end() ? std::int64_t{0} : it->second;
        };
        b.cleanup.trash = &trash;
        return b;
    }

    std::vector<Record> clean(const ReclaimItems& items, const tolm::model::CleanupRequest& request) {
        while (!release) std::this_thread::yield();
        std::lock_guard guard(lock);
        cleanerThread = std::this_thread::get_id();
        std::vector<std::string> ids;
        std::vector<Record> results;
        for (const Reclaimable& r : items) {
            ids.push_back(r.id);
            const auto& roots = request.rules.scanRoots;
            if (std::find(roots.begin(), roots.end(), r.path) != roots.end()) {
                results.push_back(
                    tolm::engine::Cleaner::failedWith(r, "A folder the survey starts from is never moved."));
                continue;
            }
            const auto it = answerOf.find(r.id);
            results.push_back((it == answerOf.end() ? tolm::test::movedWhole() : it->second)(r));
        }
        cleanedBatches.push_back(ids);
        cleaned = true;
        return results;
    }
    tolm::services::TrashEmptying emptying{3, 1, false};
    tolm::model::TrashFigures trash{{[](const std::vector<std::string>&) { return tolm::services::TrashMeasure{}; },
                                     [this](const std::vector<std::string>&) { return emptying; },
                                     {}}};
};

std::vector<std::string> ids(const ReclaimItems& items) {
    std::vector<std::string> out;
    for (const auto& r : items) out.push_back(r.id);
    return out;
}

void waitForClean(DevCleanupModel& model) {
    if (!model.cleanupRun().isCleaning()) return;
    QSignalSpy done(&model.cleanupRun(), &CleanupRun::isCleaningChanged);
    ASSERT_TRUE(done.wait(5000));
}

}  // namespace

TEST(DevCleanupModel, StartsFromItsDefaults) {
    FakeWorld world;
    DevCleanupModel model(world.backend());
    EXPECT_EQ(model.ageDays(), 14);
    EXPECT_TRUE(model.selected().empty());
    EXPECT_TRUE(model.runningConflicts().empty());
    EXPECT_FALSE(model.cleanupRun().isCleaning());
    EXPECT_TRUE(model.cleanupRun().lastResults().empty());
    EXPECT_FALSE(model.showDryRun());
    EXPECT_EQ(model.seededFor(), 0);
    EXPECT_EQ(model.cleanupRun().freedBytes(), 0);
}

TEST(DevCleanupModel, AgeFilterBoundary) {
    struct Case {
        int days;
        std::int64_t secondsAgo;
        bool kept;
    };
    const Case cases[] = {
        {0, 0, true},                 // 0 days keeps everything, even now
        {0, -kDay, true},             // and a date in the future
        {-3, 10, true},               // below 1 keeps everything
        {1, kDay, false},             // exactly one day: not strictly earlier
        {1, kDay + 1, true},          // one second more
        {14, 14 * kDay, false},       //
        {14, 14 * kDay + 1, true},    //
        {14, 14 * kDay - 1, false},   //
        {180, 180 * kDay + 1, true},  //
        {180, 179 * kDay, false},     //
    };
    for (const Case& c : cases) {
        FakeWorld world;
        DevCleanupModel model(world.backend());
        model.setAgeDays(c.days);
        const ReclaimItems items{
            aged(item("/h/p/node_modules", 10, "node_modules", ReclaimSafety::regenerates), c.secondsAgo)};
        DevCleanupModelTestAccess::setSelected(model, {"/h/p/node_modules"});
        EXPECT_EQ(model.ageFiltered(items).size(), c.kept ? 1u : 0u) << c.days << " days, " << c.secondsAgo << " s";
        EXPECT_EQ(model.groups(items).size(), c.kept ? 1u : 0u) << c.days;
        EXPECT_EQ(model.selectedItems(items).size(), c.kept ? 1u : 0u) << c.days;
    }
}

TEST(DevCleanupModel, GroupsLargestFirstWithStableOrderAndKnownCategoriesOnly) {
    FakeWorld world;
    DevCleanupModel model(world.backend());
    model.setAgeDays(0);
    const ReclaimItems items{
        item("/h/a/node_modules", 100, "node_modules", ReclaimSafety::regenerates),
        item("/h/x/__pycache__", 50, "python_pycache", ReclaimSafety::safe),
        item("/h/b/node_modules", 300, "node_modules", ReclaimSafety::regenerates),
        item("/h/c/node_modules", 100, "node_modules", ReclaimSafety::regenerates),  // equal to a: after it
        item("/h/odd", 999'999, "no_such_category", ReclaimSafety::safe),
        item("/h/y/__pycache__", 450, "python_pycache", ReclaimSafety::safe),  // total 500, as node_modules
        item("/h/.cache/yarn", 20, "yarn_cache", ReclaimSafety::safe),
    };
    const auto groups = model.groups(items);
    ASSERT_EQ(groups.size(), 3u);
    // Equal totals (500 and 500) keep the order of first appearance.
    EXPECT_EQ(groups[0].category->id, "node_modules");
    EXPECT_EQ(groups[1].category->id, "python_pycache");
    EXPECT_EQ(groups[2].category->id, "yarn_cache");
    EXPECT_EQ(ids(groups[0].items),
              (std::vector<std::string>{"/h/b/node_modules", "/h/a/node_modules", "/h/c/node_modules"}));
    EXPECT_EQ(groups[0].bytes, 500);
    EXPECT_EQ(ids(groups[1].items), (std::vector<std::string>{"/h/y/__pycache__", "/h/x/__pycache__"}));

    // An item of an unknown category is in no group but is cleaned when ticked.
    DevCleanupModelTestAccess::setSelected(model, {"/h/odd"});
    EXPECT_EQ(ids(model.selectedItems(items)), std::vector<std::string>{"/h/odd"});
    EXPECT_EQ(model.selectedBytes(items), 999'999);
}

// Both modes list the categories in one order: the checklist and the bubbles
// of Normal mode from every item, Developer mode's groups from the items
// its age filter passes.
TEST(DevCleanupModel, OneGroupingLargestTotalFirstEachIdOnce) {
    const Reclaimable twice = item("/h/a/node_modules", 300, "node_modules", ReclaimSafety::regenerates);
    struct Case {
        const char* what;
        ReclaimItems items;
        std::vector<std::string> categories;  // in order
        std::vector<std::int64_t> bytes;
        std::vector<size_t> counts;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}},
        {"an id twice counts once; an unknown category is in no group; 0 bytes keeps its group",
         {twice, item("/h/.cache/yarn", 200, "yarn_cache", ReclaimSafety::safe), twice,
          item("/h/x/__pycache__", 0, "python_pycache", ReclaimSafety::safe),
          item("/h/odd", 5000, "not_a_category", ReclaimSafety::safe),
          item("/h/y/__pycache__", 0, "python_pycache", ReclaimSafety::safe)},
         {"node_modules", "yarn_cache", "python_pycache"},
         {300, 200, 0},
         {1, 1, 2}},
        {"equal totals keep the order of first appearance",
         {item("/h/x/__pycache__", 40, "python_pycache", ReclaimSafety::safe),
          item("/h/.cache/yarn", 50, "yarn_cache", ReclaimSafety::safe),
          item("/h/y/__pycache__", 10, "python_pycache", ReclaimSafety::safe),
          item("/h/b/node_modules", 60, "node_modules", ReclaimSafety::regenerates)},
         {"node_modules", "python_pycache", "yarn_cache"},
         {60, 50, 50},
         {1, 2, 1}},
    };
    for (const Case& c : cases) {
        FakeWorld world;
        DevCleanupModel model(world.backend());
        model.setAgeDays(0);
        const auto all = DevCleanupModel::groupByCategory(c.items);
        const auto filtered = model.groups(c.items);
        ASSERT_EQ(all.size(), c.categories.size()) << c.what;
        ASSERT_EQ(filtered.size(), all.size()) << c.what;
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].category->id, c.categories[i]) << c.what;
            EXPECT_EQ(all[i].bytes, c.bytes[i]) << c.what;
            EXPECT_EQ(all[i].items.size(), c.counts[i]) << c.what;
            EXPECT_EQ(filtered[i].category, all[i].category) << c.what;
            EXPECT_EQ(ids(filtered[i].items), ids(all[i].items)) << c.what;
        }
    }
}

TEST(DevCleanupModel, SeedsOnlyWhenTheCountChanges) {
    FakeWorld world;
    DevCleanupModel model(world.backend());
    const ReclaimItems three{
        item("/h/a/node_modules", 1, "node_modules", ReclaimSafety::regenerates),
        item("/h/.cache/yarn", 2, "yarn_cache", ReclaimSafety::safe),
        item("/h/.venv", 3, "python_venv", ReclaimSafety::review),
    };
    ReclaimItems sameLength = three;
    sameLength[0] = item("/h/new/node_modules", 1, "node_modules", ReclaimSafety::regenerates);

    struct Step {
        const char* what;
        ReclaimItems items;
        std::vector<std::string> tickedAfter;  // sorted
        qint64 seededFor;
        int lookups;
    };
    const std::vector<Step> steps = {
        {"empty list on a new model changes nothing", {}, {}, 0, 0},
        {"first list seeds; review never ticked", three, {"/h/.cache/yarn", "/h/a/node_modules"}, 3, 1},
        {"same length: no reseed, ticks stay on the old ids",
         sameLength,
         {"/h/.cache/yarn", "/h/a/node_modules"},
         3,
         1},
        {"another length (empty) seeds again", {}, {}, 0, 2},
        {"and back", sameLength, {"/h/.cache/yarn", "/h/new/node_modules"}, 3, 3},
    };
    for (const Step& step : steps) {
        model.seed(step.items);
        std::vector<std::string> ticked(model.selected().begin(), model.selected().end());
        std::sort(ticked.begin(), ticked.end());
        EXPECT_EQ(ticked, step.tickedAfter) << step.what;
        EXPECT_EQ(model.seededFor(), step.seededFor) << step.what;
        EXPECT_EQ(world.conflictLookups, step.lookups) << step.what;
    }

    // A user's untick survives a seed that does not seed.
    model.toggle(sameLength[1]);
    model.seed(three);
    EXPECT_EQ(model.selected(), (std::unordered_set<std::string>{"/h/new/node_modules"}));
}

TEST(DevCleanupModel, TheUsersTicksOutliveAReseedAndAVisitByPath) {
    FakeWorld world;
    const ReclaimItems before{
        item("/h/a/node_modules", 1, "node_modules", ReclaimSafety::regenerates),
        item("/h/rs/target", 2, "rust_target", ReclaimSafety::regenerates),
        item("/h/.cache/yarn", 3, "yarn_cache", ReclaimSafety::safe),
        item("/h/.venv", 4, "python_venv", ReclaimSafety::review),
    };
    DevCleanupModel model(world.backend());
    model.seed(before);
    model.toggle(before[0]);  // untick node_modules
    model.toggle(before[3]);  // tick the venv, graded "review"
    model.setGroup(DevCleanupModel::Group{tolm::engine::findCategory("rust_target"), {before[1]}, 2}, false);
    EXPECT_EQ(model.selected(), (std::unordered_set<std::string>{"/h/.cache/yarn", "/h/.venv"}));
    // The survey a clean-up starts: the list empties, then comes back
    // without the yarn cache and with a folder never seen.
    ReclaimItems after{before[0], before[1], before[3],
                       item("/h/b/node_modules", 5, "node_modules", ReclaimSafety::regenerates)};
    model.seed({});
    model.seed(after);
    EXPECT_EQ(model.selected(), (std::unordered_set<std::string>{"/h/.venv", "/h/b/node_modules"}));

    // A new visit seeds afresh from the same choices, whatever the length.
    model.seed(before);
    ReclaimItems sameLength = before;
    sameLength[2] = item("/h/c/node_modules", 6, "node_modules", ReclaimSafety::regenerates);
    model.beginVisit();
    EXPECT_EQ(model.seededFor(), -1);
    model.seed(sameLength);
    EXPECT_EQ(model.selected(), (std::unordered_set<std::string>{"/h/.venv", "/h/c/node_modules"}));
    EXPECT_EQ(model.seededFor(), 4);
    // A model that never heard a choice seeds the defaults.
    DevCleanupModel fresh(world.backend());
    fresh.seed(before);
    EXPECT_EQ(fresh.selected(),
              (std::unordered_set<std::string>{"/h/a/node_modules", "/h/rs/target", "/h/.cache/yarn"}));
}

TEST(DevCleanupModel, TickedCategoriesItemsCountEachIdOnce) {
    const Reclaimable twice = item("/h/a/node_modules", 300, "node_modules", ReclaimSafety::regenerates);
    const ReclaimItems items{
        twice,
        item("/h/.cache/yarn", 200, "yarn_cache", ReclaimSafety::safe),
        twice,  // the same folder found under two overlapping roots
        item("/h/x/__pycache__", 0, "python_pycache", ReclaimSafety::safe),
        item("/h/odd", 5000, "not_a_category", ReclaimSafety::safe),
        item("/h/y/__pycache__", 0, "python_pycache", ReclaimSafety::safe),
    };
    const auto ticked = itemsInCategories(items, {"node_modules", "python_pycache", "gone_category"});
    EXPECT_EQ(ids(ticked), (std::vector<std::string>{"/h/a/node_modules", "/h/x/__pycache__", "/h/y/__pycache__"}));
    EXPECT_TRUE(itemsInCategories(items, {}).empty());
}

// Normal mode's ticks: whole categories, remembered by id in the model, so a
// new visit and a new list (the survey a clean-up starts) keep what the user
// chose.
TEST(DevCleanupModel, TheUsersCategoryTicksLiveInTheModelAndOutliveAVisit) {
    FakeWorld world;
    ReclaimItems items{
        item("/h/a/node_modules", 10, "node_modules", ReclaimSafety::regenerates),
        item("/h/.cache/yarn", 20, "yarn_cache", ReclaimSafety::safe),
        item("/h/x/__pycache__", 30, "python_pycache", ReclaimSafety::safe),
    };
    const auto source = [&items]() -> const ReclaimItems& { return items; };
    DevCleanupModel model(world.backend());
    EXPECT_TRUE(model.items().empty());  // no source yet
    DevCleanupModelTestAccess::setItemSource(model, source);
    QSignalSpy changed(&model, &DevCleanupModel::selectedCategoriesChanged);
    model.followCategoryTicks();
    EXPECT_TRUE(model.selectedCategories().isEmpty()) << "no default ticks before the first display";
    EXPECT_FALSE(model.categoriesSeeded());
    model.seedCategories();
    EXPECT_TRUE(model.categoriesSeeded());
    EXPECT_EQ(model.selectedCategories(), (QSet<QString>{"yarn_cache", "python_pycache"}));  // the safe ones
    EXPECT_EQ(changed.count(), 1);
    model.seedCategories();
    model.followCategoryTicks();
    EXPECT_EQ(changed.count(), 1);
    model.toggleCategory("yarn_cache");
    model.toggleCategory("node_modules");
    EXPECT_EQ(model.selectedCategories(), (QSet<QString>{"node_modules", "python_pycache"}));
    EXPECT_EQ(changed.count(), 3);
    // A category the items lack is neither ticked nor remembered: when its
    // items turn up, it starts unticked.
    model.setSelectedCategories({"node_modules", "python_pycache", "rust_target"});
    EXPECT_EQ(model.selectedCategories(), (QSet<QString>{"node_modules", "python_pycache"}));

    // "Review & Clean": every ticked category's items, of every age.
    model.setAgeDays(30);
    model.reviewCategories();
    EXPECT_EQ(model.ageDays(), 0);
    EXPECT_EQ(model.selected(), (std::unordered_set<std::string>{"/h/a/node_modules", "/h/x/__pycache__"}));
    EXPECT_TRUE(model.showDryRun());

    // The survey a clean-up starts: the Python cache went, then comes back.
    items.pop_back();
    model.followCategoryTicks();
    EXPECT_EQ(model.selectedCategories(), QSet<QString>{"node_modules"});
    items.push_back(item("/h/y/__pycache__", 5, "python_pycache", ReclaimSafety::safe));
    items.push_back(item("/h/rs/target", 5, "rust_target", ReclaimSafety::regenerates));
    model.followCategoryTicks();
    EXPECT_EQ(model.selectedCategories(), (QSet<QString>{"node_modules", "python_pycache"}));

    // A new visit: the review the last one left open is closed, the same choices.
    model.beginVisit();
    EXPECT_FALSE(model.showDryRun());
    model.seedCategories();
    EXPECT_EQ(model.selectedCategories(), (QSet<QString>{"node_modules", "python_pycache"}));
    // Nothing ticked: no review.
    model.setSelectedCategories({});
    model.reviewCategories();
    EXPECT_FALSE(model.showDryRun());
}

// Normal mode's default ticks are the "safe" categories of its first display
// in a visit: a safe category that turns up later in the visit starts
// unticked, and the next visit's first display ticks it.
TEST(DevCleanupModel, ASafeCategoryThatTurnsUpAfterTheFirstDisplayStartsUnticked) {
    FakeWorld world;
    ReclaimItems items{
        item("/h/a/node_modules", 10, "node_modules", ReclaimSafety::regenerates),
        item("/h/x/__pycache__", 30, "python_pycache", ReclaimSafety::safe),
    };
    DevCleanupModel model(world.backend());
    DevCleanupModelTestAccess::setItemSource(model, [&items]() -> const ReclaimItems& { return items; });
    model.seedCategories();
    EXPECT_EQ(model.selectedCategories(), QSet<QString>{"python_pycache"});

    // A new survey in the same visit: the yarn cache, graded "safe", is new.
    items.push_back(item("/h/.cache/yarn", 20, "yarn_cache", ReclaimSafety::safe));
    model.followCategoryTicks();
    EXPECT_EQ(model.selectedCategories(), QSet<QString>{"python_pycache"});
    model.seedCategories();  // the content shows again: no second seeding
    EXPECT_EQ(model.selectedCategories(), QSet<QString>{"python_pycache"});

    // The Python cache leaves and comes back within the visit: still ticked.
    const Reclaimable pycache = items[1];
    items.erase(items.begin() + 1);
    model.followCategoryTicks();
    items.push_back(pycache);
    model.followCategoryTicks();
    EXPECT_EQ(model.selectedCategories(), QSet<QString>{"python_pycache"});

    // The next visit's first display ticks every safe category never chosen.
    model.beginVisit();
    EXPECT_FALSE(model.categoriesSeeded());
    model.seedCategories();
    EXPECT_EQ(model.selectedCategories(), (QSet<QString>{"python_pycache", "yarn_cache"}));
}

// Each visit's age filter starts at 14 days, whatever the last one left.
TEST(DevCleanupModel, EachVisitStartsWithTheAgeFilterAtFourteenDays) {
    FakeWorld world;
    ReclaimItems items{item("/h/x/__pycache__", 30, "python_pycache", ReclaimSafety::safe)};
    DevCleanupModel model(world.backend());
    DevCleanupModelTestAccess::setItemSource(model, [&items]() -> const ReclaimItems& { return items; });
    for (const int left : {30, 0, 180, 14}) {
        model.setAgeDays(left);
        QSignalSpy changed(&model, &DevCleanupModel::ageDaysChanged);
        model.beginVisit();
        EXPECT_EQ(model.ageDays(), DevCleanupModel::kDefaultAgeDays) << left;
        EXPECT_EQ(changed.count(), left == 14 ? 0 : 1) << left;
    }
    // "Review & Clean" shows every age for the rest of the visit.
    model.seedCategories();
    model.reviewCategories();
    EXPECT_EQ(model.ageDays(), 0);
    model.beginVisit();
    EXPECT_EQ(model.ageDays(), 14);
}

// "Review & Clean" ticks the chosen categories' items and unticks the rest,
// and Developer mode shows just that. Those ticks are the user's from then
// on: the next seeding (a new visit, the survey after a clean-up) keeps them,
// so what was seen unticked stays unticked until the user ticks it.
TEST(DevCleanupModel, ReviewOfCategoriesTicksAreKeptByTheNextSeeding) {
    FakeWorld world;
    ReclaimItems items{
        item("/h/x/__pycache__", 8, "python_pycache", ReclaimSafety::safe),
        item("/h/rs/target", 60, "rust_target", ReclaimSafety::regenerates),
        item("/h/app/.gradle", 33, "gradle", ReclaimSafety::regenerates),
        item("/h/a/node_modules", 10, "node_modules", ReclaimSafety::regenerates),
        item("/h/.venv", 4, "python_venv", ReclaimSafety::review),
    };
    DevCleanupModel model(world.backend());
    DevCleanupModelTestAccess::setItemSource(model, [&items]() -> const ReclaimItems& { return items; });
    model.seed(items);
    model.seedCategories();
    ASSERT_EQ(model.selectedCategories(), QSet<QString>{"python_pycache"});
    model.reviewCategories();
    model.setShowDryRun(false);  // cancelled
    const std::unordered_set<std::string> reviewed{"/h/x/__pycache__"};
    EXPECT_EQ(model.selected(), reviewed);

    // Developer mode: the user ticks node_modules and unticks it again.
    model.toggle(items[3]);
    model.toggle(items[3]);
    EXPECT_EQ(model.selected(), reviewed);

    // The next visit seeds afresh: the Rust target and the Gradle caches stay unticked.
    model.beginVisit();
    model.seed(items);
    EXPECT_EQ(model.selected(), reviewed);
    EXPECT_EQ(model.selectedBytes(items), 8);

    // So does the survey after a clean-up; a folder never seen takes its default.
    items.push_back(item("/h/b/node_modules", 5, "node_modules", ReclaimSafety::regenerates));
    model.seed({});
    model.seed(items);
    EXPECT_EQ(model.selected(), (std::unordered_set<std::string>{"/h/x/__pycache__", "/h/b/node_modules"}));

    // Until the user ticks it.
    model.toggle(items[1]);
    model.beginVisit();
    model.seed(items);
    EXPECT_EQ(model.selected(),
              (std::unordered_set<std::string>{"/h/x/__pycache__", "/h/rs/target", "/h/b/node_modules"}));
}

TEST(DevCleanupModel, RunningProgramsLockTheirItems) {
    FakeWorld world;
    world.running = {"bash", "Code"};
    DevCleanupModel model(world.backend());
    model.setAgeDays(0);
    const ReclaimItems items{
        item("/h/.config/Code/Cache", 40, "electron_cache", ReclaimSafety::safe),
        item("/h/.config/Code/GPUCache", 10, "electron_cache", ReclaimSafety::safe),
        item("/h/.config/Slack/Cache", 30, "electron_cache", ReclaimSafety::safe),
        item("/h/Code/node_modules", 5, "node_modules", ReclaimSafety::regenerates),  // not app-scoped
    };
    model.seed(items);
    EXPECT_EQ(model.runningConflicts(), (std::unordered_map<std::string, std::string>{
                                            {"/h/.config/Code/Cache", "Code"}, {"/h/.config/Code/GPUCache", "Code"}}));
    // Seeded ticks include the locked items, yet the lock wins everywhere.
    EXPECT_EQ(model.selected().size(), 4u);
    EXPECT_EQ(ids(model.selectedItems(items)),
              (std::vector<std::string>{"/h/.config/Slack/Cache", "/h/Code/node_modules"}));
    EXPECT_EQ(model.selectedBytes(items), 35);
    EXPECT_EQ(ids(model.heldBackItems(items)),
              (std::vector<std::string>{"/h/.config/Code/Cache", "/h/.config/Code/GPUCache"}));

    const auto groups = model.groups(items);
    ASSERT_EQ(groups[0].category->id, "electron_cache");
    EXPECT_EQ(model.groupCounts(groups[0]), std::make_pair(1, 1));

    QSignalSpy ticks(&model, &DevCleanupModel::selectedChanged);
    model.toggle(items[0]);  // locked: nothing
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_TRUE(model.selected().count("/h/.config/Code/Cache"));

    model.setGroup(groups[0], false);
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(model.groupCounts(groups[0]), std::make_pair(0, 1));
    EXPECT_TRUE(model.selected().count("/h/.config/Code/Cache"));  // left alone
    EXPECT_FALSE(model.selected().count("/h/.config/Slack/Cache"));

    model.setGroup(groups[0], true);
    EXPECT_EQ(model.groupCounts(groups[0]), std::make_pair(1, 1));
    model.toggle(items[2]);
    EXPECT_EQ(model.groupCounts(groups[0]), std::make_pair(0, 1));
    EXPECT_EQ(ticks.count(), 3);
}

TEST(DevCleanupModel, ProgramStartedAfterSeedingIsSeenWhenLookedUpAgain) {
    FakeWorld world;
    DevCleanupModel model(world.backend());
    model.setAgeDays(0);
    const ReclaimItems items{item("/h/.config/Code/Cache", 40, "electron_cache", ReclaimSafety::safe)};
    model.seed(items);
    EXPECT_EQ(model.selectedItems(items).size(), 1u);

    world.running = {"Code"};
    model.seed(items);  // same count: no new look
    EXPECT_EQ(model.selectedItems(items).size(), 1u);
    QSignalSpy conflicts(&model, &DevCleanupModel::runningConflictsChanged);
    model.refreshConflicts(items);  // what the review does when it opens
    EXPECT_EQ(conflicts.count(), 1);
    EXPECT_TRUE(model.selectedItems(items).empty());
    EXPECT_EQ(model.heldBackItems(items).size(), 1u);

    world.running.clear();
    model.refreshConflicts(items);
    EXPECT_EQ(model.selectedItems(items).size(), 1u);
}

TEST(DevCleanupModel, ADuplicatedIdIsOneItem) {
    FakeWorld world;
    DevCleanupModel model(world.backend());
    model.setAgeDays(0);
    const Reclaimable once = item("/h/p/node_modules", 70, "node_modules", ReclaimSafety::regenerates);
    const ReclaimItems items{once, item("/h/q/node_modules", 5, "node_modules", ReclaimSafety::regenerates), once};
    model.seed(items);
    EXPECT_EQ(model.selectedItems(items).size(), 2u);
    EXPECT_EQ(model.selectedBytes(items), 75);
    const auto groups = model.groups(items);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].items.size(), 2u);
    EXPECT_EQ(groups[0].bytes, 75);
    EXPECT_EQ(model.groupCounts(groups[0]), std::make_pair(2, 2));

    model.cleanupRun().clean(items, false);
    waitForClean(model);
    ASSERT_EQ(world.cleanedBatches.size(), 1u);
    EXPECT_EQ(world.cleanedBatches[0], (std::vector<std::string>{"/h/p/node_modules", "/h/q/node_modules"}));
    EXPECT_EQ(model.cleanupRun().lastResults().size(), 2u);
    EXPECT_EQ(model.cleanupRun().freedBytes(), 75);
}

TEST(DevCleanupModel, CleanRunsInTheBackgroundAndStoresTheResults) {
    FakeWorld world;
    DevCleanupModel model(world.backend());
    const Reclaimable tool = [] {
        Reclaimable r = item("/h/rs/target", 9'000, "rust_target", ReclaimSafety::regenerates);
        r.method = ReclaimMethod::command("/usr/bin/cargo", {"clean"});
        return r;
    }();
    const Reclaimable stubborn = [] {
        Reclaimable r = item("/h/go/cache", 800, "gradle", ReclaimSafety::regenerates);
        r.method = ReclaimMethod::command("/usr/bin/tool", {"prune"});
        return r;
    }();
    const ReclaimItems items{
        item("/h/a/node_modules", 1'000, "node_modules", ReclaimSafety::regenerates),
        item("/h/b/node_modules", 500, "node_modules", ReclaimSafety::regenerates),
        tool,
        stubborn,
        item("/h/work", 4'000, "node_modules", ReclaimSafety::regenerates),  // a scan root
        item("/h/empty/__pycache__", 0, "python_pycache", ReclaimSafety::safe),
    };
    world.answerOf["/h/b/node_modules"] = tolm::test::failingWith("Permission denied");
    world.answerOf["/h/rs/target"] = tolm::test::toolSaying("Removed 12 files");
    world.answerOf["/h/go/cache"] = tolm::test::toolSaying("");
    // The tool left part of its folder; the other grew while it ran.
    world.sizeNow = {{"/h/rs/target", 9'500}, {"/h/go/cache", 800}};
    world.sizeAfter = {{"/h/rs/target", 2'500}, {"/h/go/cache", 900}};
    world.kept = {"/h/work"};
    world.release = false;

    QSignalSpy cleaning(&model.cleanupRun(), &CleanupRun::isCleaningChanged);
    QSignalSpy results(&model.cleanupRun(), &CleanupRun::lastResultsChanged);
    model.cleanupRun().clean(items, false);
    EXPECT_TRUE(model.cleanupRun().isCleaning());
    EXPECT_TRUE(model.cleanupRun().lastResults().empty());
    world.release = true;
    waitForClean(model);
    EXPECT_FALSE(model.cleanupRun().isCleaning());
    EXPECT_EQ(cleaning.count(), 2);
    EXPECT_EQ(results.count(), 1);
    EXPECT_NE(world.cleanerThread, std::this_thread::get_id());

    // The Cleaner got the rules and refused the kept folder, untouched.
    ASSERT_EQ(world.cleanedBatches.size(), 1u);
    EXPECT_EQ(world.cleanedBatches[0].size(), 6u);
    ASSERT_EQ(model.cleanupRun().lastResults().size(), 6u);
    std::map<std::string, Record> byID;
    for (const Record& record : model.cleanupRun().lastResults()) byID[record.item.id] = record;
    EXPECT_EQ(tolm::test::said(byID["/h/work"]), "failed: A folder the survey starts from is never moved.");
    EXPECT_EQ(byID["/h/work"].outcome.freedBytes, 0);
    EXPECT_EQ(byID["/h/a/node_modules"].outcome.freedBytes, 1'000);
    EXPECT_EQ(byID["/h/b/node_modules"].outcome.freedBytes, 0);
    EXPECT_EQ(byID["/h/rs/target"].outcome.freedBytes, 7'000);  // before minus after, not the recorded 9,000
    EXPECT_EQ(byID["/h/go/cache"].outcome.freedBytes, 0);       // never below 0
    EXPECT_EQ(tolm::test::said(byID["/h/rs/target"]), "tool ran: Removed 12 files");
    EXPECT_EQ(model.cleanupRun().freedBytes(), 8'000);
    // Neither the 0-byte item nor the tool that freed nothing of its listed
    // folder reclaimed anything.
    EXPECT_EQ(model.cleanupRun().reclaimedCount(), 2);
    EXPECT_TRUE(model.cleanupRun().ranCommands());
    const auto failures = model.cleanupRun().failures();
    ASSERT_EQ(failures.size(), 2u);

    // Nothing else changed.
    EXPECT_FALSE(model.showDryRun());
    EXPECT_EQ(model.seededFor(), 0);
}

TEST(DevCleanupModel, DestroyedWhileCleaningWaitsForTheWork) {
    FakeWorld world;
    world.release = false;
    std::thread releaser;
    {
        DevCleanupModel model(world.backend());
        model.cleanupRun().clean({item("/h/a/node_modules", 1, "node_modules", ReclaimSafety::regenerates)}, true);
        releaser = std::thread([&] { world.release = true; });
    }
    releaser.join();
    EXPECT_TRUE(world.cleaned);
}

TEST(DevCleanupModel, EmptiesTheTrashInTheBackgroundAndKeepsTheOutcome) {
    FakeWorld world;
    DevCleanupModel model(world.backend());
    EXPECT_FALSE(model.cleanupRun().lastEmptying().has_value());
    QSignalSpy busy(&model.cleanupRun(), &CleanupRun::emptyingTrashChanged);
    model.cleanupRun().emptyTrash();
    EXPECT_TRUE(model.cleanupRun().emptyingTrash());
    model.cleanupRun().emptyTrash();  // ignored while one runs
    ASSERT_TRUE(busy.wait(5000));
    EXPECT_FALSE(model.cleanupRun().emptyingTrash());
    ASSERT_TRUE(model.cleanupRun().lastEmptying().has_value());
    EXPECT_EQ(model.cleanupRun().lastEmptying()->removed, 3);
    EXPECT_EQ(model.cleanupRun().lastEmptying()->stayed, 1);
    EXPECT_FALSE(model.cleanupRun().lastEmptying()->failed);
    EXPECT_EQ(busy.count(), 2);
}

TEST(DevCleanupModel, RunningProgramsMatchTheirFolderWhateverTheLetterCase) {
    const ReclaimItems items{
        item("/h/.config/Code/Cache", 1, "electron_cache", ReclaimSafety::safe),
        item("/h/.config/Slack/GPUCache", 1, "electron_cache", ReclaimSafety::safe),
        item("/h/.config/codec/Cache", 1, "electron_cache", ReclaimSafety::safe),
        item("/h/code/node_modules", 1, "node_modules", ReclaimSafety::regenerates),  // not app-scoped
    };
    const tolm::engine::ProcessSnapshot running({{10, "code", "code"}, {11, "bash", "bash"}, {12, "", "slack"}});
    EXPECT_EQ(runningConflictsIn(items, running),
              (std::unordered_map<std::string, std::string>{{"/h/.config/Code/Cache", "VS Code"},
                                                            {"/h/.config/Slack/GPUCache", "Slack"}}));
    EXPECT_TRUE(runningConflictsIn(items, tolm::engine::ProcessSnapshot()).empty());
}

// Programs whose folders are named otherwise, and a program with a file open
// inside an item, hold it back too; the name shown is a browser's as Privacy
// gives it, else the folder's, or the program's for an open file.
TEST(DevCleanupModel, RunningProgramsHoldTheirFoldersByTableAndByOpenFiles) {
    const ReclaimItems items{
        item("/h/.config/google-chrome/Default/Cache", 1, "electron_cache", ReclaimSafety::safe),
        item("/h/.config/Signal/Cache", 1, "electron_cache", ReclaimSafety::safe),
        item("/h/.config/Element/Cache", 1, "electron_cache", ReclaimSafety::safe),
        item("/h/.gradle/caches", 1, "gradle", ReclaimSafety::regenerates),
        item("/h/.cache/yarn", 1, "yarn_cache", ReclaimSafety::safe),
    };
    const tolm::engine::ProcessSnapshot running({
        {10, "chrome", "chrome", {}},
        {11, "signal-desktop", "signal-desktop", {}},
        {12, "java", "java", {"/h/.gradle/caches/8.5/jars-9/lib.jar", "/h/.cache/yarn-old/x"}},
    });
    EXPECT_EQ(runningConflictsIn(items, running),
              (std::unordered_map<std::string, std::string>{{"/h/.config/google-chrome/Default/Cache", "Chrome"},
                                                            {"/h/.config/Signal/Cache", "Signal"},
                                                            {"/h/.gradle/caches", "java"}}));

    // The Reclaim screen's figure ("Clean selected") leaves them out, on the
    // application's own look at the running programs.
    DevCleanupModel model(DevCleanupModel::Backend::system({}, nullptr, [&running] { return running; }));
    model.setAgeDays(0);
    model.seed(items);
    EXPECT_EQ(model.selected().size(), 5u);
    EXPECT_EQ(ids(model.selectedItems(items)),
              (std::vector<std::string>{"/h/.config/Element/Cache", "/h/.cache/yarn"}));
    EXPECT_EQ(model.selectedBytes(items), 2);
}

// A program that holds an item is named as the user knows it: a browser as
// the Privacy screen names it, whichever of its folders or processes held
// the item; an application the table of data folders knows by its own name
// there ("VS Code" for "Code", a Flatpak's as the application's); any other
// program by its folder as the path spells it, or by its own name for a
// file it has open.
TEST(DevCleanupModel, RunningProgramsAreNamedAsPrivacyNamesThem) {
    struct Case {
        const char* path;
        tolm::engine::ProcessEntry process;
        const char* name;
    };
    const Case cases[] = {
        {"/h/.config/google-chrome/Default/Cache", {10, "chrome", "chrome", {}}, "Chrome"},
        {"/h/.var/app/com.google.Chrome/cache/Cache", {10, "chrome", "chrome", {}}, "Chrome"},
        {"/h/.config/BraveSoftware/Brave-Browser/Default/Cache", {10, "brave", "brave", {}}, "Brave"},
        {"/h/.config/microsoft-edge/Default/Cache", {10, "msedge", "msedge", {}}, "Edge"},
        {"/h/.cache/mozilla/firefox/abc.default/cache2", {10, "firefox", "firefox", {}}, "Firefox"},
        {"/h/.config/Code/Cache", {10, "code", "code", {}}, "VS Code"},
        {"/h/.var/app/com.visualstudio.code/config/Code/Cache", {10, "code", "code", {}}, "VS Code"},
        {"/h/.config/Code - Insiders/Cache", {10, "code-insiders", "code-insiders", {}}, "VS Code Insiders"},
        {"/h/.config/Signal/Cache", {10, "signal-desktop", "signal-desktop", {}}, "Signal"},
        {"/h/.var/app/org.signal.Signal/config/Signal/Cache", {10, "signal-desktop", "signal-desktop", {}}, "Signal"},
        {"/h/.config/Microsoft Teams/Cache", {10, "teams", "teams", {}}, "Teams"},
        {"/h/.config/SomeTool/Cache", {10, "sometool", "sometool", {}}, "SomeTool"},
        {"/h/.gradle/caches", {10, "java", "java", {"/h/.gradle/caches/lib.jar"}}, "java"},
        {"/h/.gradle/caches", {10, "chrome", "chrome", {"/h/.gradle/caches/lib.jar"}}, "Chrome"},
    };
    for (const Case& c : cases) {
        const bool app = std::string_view(c.path).find(".gradle") == std::string_view::npos;
        const ReclaimItems items{app ? item(c.path, 1, "electron_cache", ReclaimSafety::safe)
                                     : item(c.path, 1, "gradle", ReclaimSafety::regenerates)};
        EXPECT_EQ(runningConflictsIn(items, tolm::engine::ProcessSnapshot({c.process})),
                  (std::unordered_map<std::string, std::string>{{c.path, c.name}}))
            << c.path;
    }
}

// Normal mode shows a ticked category whose every item a running program
// holds as unticked, and leaves it out of "Select": a review takes only the
// categories shown ticked, so it neither cleans nor mentions the held ones.
// A category held in part is the user's choice: its held items are what the
// review says it leaves out.
TEST(DevCleanupModel, AReviewTakesOnlyTheCategoriesNormalModeShowsTicked) {
    FakeWorld world;
    world.running = {"Code"};
    ReclaimItems items{
        item("/h/.config/Code/Cache", 40, "electron_cache", ReclaimSafety::safe),
        item("/h/.config/Code/GPUCache", 10, "electron_cache", ReclaimSafety::safe),
        item("/h/.cache/yarn", 20, "yarn_cache", ReclaimSafety::safe),
        item("/h/x/__pycache__", 30, "python_pycache", ReclaimSafety::safe),
    };
    DevCleanupModel model(world.backend());
    DevCleanupModelTestAccess::setItemSource(model, [&items]() -> const ReclaimItems& { return items; });
    model.seed(items);
    model.seedCategories();
    ASSERT_EQ(model.selectedCategories(), (QSet<QString>{"electron_cache", "yarn_cache", "python_pycache"}));
    EXPECT_EQ(model.categoriesToClean(), (QSet<QString>{"yarn_cache", "python_pycache"}));

    model.reviewCategories();
    EXPECT_EQ(model.selected(), (std::unordered_set<std::string>{"/h/.cache/yarn", "/h/x/__pycache__"}));
    EXPECT_TRUE(model.heldBackItems(items).empty());
    model.setShowDryRun(false);

    // Code quits: the category shows ticked again, and its items were never
    // chosen away.
    world.running.clear();
    model.refreshConflicts(items);
    EXPECT_EQ(model.categoriesToClean(), (QSet<QString>{"electron_cache", "yarn_cache", "python_pycache"}));
    model.beginVisit();
    model.seed(items);
    EXPECT_EQ(model.selected().size(), 4u);

    // Held in part: the category is ticked, and the review leaves out what
    // Code holds.
    world.running = {"Code"};
    items.push_back(item("/h/.config/Slack/Cache", 5, "electron_cache", ReclaimSafety::safe));
    model.seed(items);
    EXPECT_EQ(model.categoriesToClean(), (QSet<QString>{"electron_cache", "yarn_cache", "python_pycache"}));
    model.reviewCategories();
    EXPECT_EQ(ids(model.heldBackItems(items)),
              (std::vector<std::string>{"/h/.config/Code/Cache", "/h/.config/Code/GPUCache"}));
}

TEST(DevCleanupModel, TheRealGuardRefusesTheHomeFolderAndKeptFoldersHoweverSpelled) {
    const std::string home = tolm::test::tempHome();
    const std::string root = home + "/work";
    std::filesystem::create_directories(root + "/app/node_modules");
    std::filesystem::create_directory_symlink(root, home + "/work-link");
    // The application's one clean-up, on the real engine.
    AppModel::Backend appBackend = AppModel::Backend::system();
    appBackend.takeSnapshot = [] { return tolm::engine::ProcessSnapshot(); };
    appBackend.readVolumeInfo = [](const std::string&) { return std::optional<tolm::services::VolumeInfo>(); };
    AppModel app(appBackend);
    app.settings().setScanRoots({home + "/work-link"});
    const auto backend = DevCleanupModel::Backend::system(
        [&app](bool hardDelete) { return AppModelTestAccess::prepareCleanup(app, hardDelete); }, nullptr,
        [] { return tolm::engine::ProcessSnapshot(); });
    const ReclaimItems items{
        item(home, 1, "node_modules", ReclaimSafety::regenerates),
        item(root, 1, "node_modules", ReclaimSafety::regenerates),  // the scan root, kept by another spelling
        item(home + "/work/../work/app/..", 1, "node_modules", ReclaimSafety::regenerates),
        item(root + "/app/node_modules", 1, "node_modules", ReclaimSafety::regenerates),
    };
    const auto results =
        CleanupRun::runCleanup(backend.cleanup.sizeOfItem, backend.cleanup.prepareCleanup(false), items);
    ASSERT_EQ(results.size(), 4u);
    for (const Record& record : results) {
        const bool allowed = record.item.id == root + "/app/node_modules";
        EXPECT_EQ(record.outcome.removed(), allowed) << tolm::test::said(record);
        EXPECT_FALSE(record.ranTool());
        if (!allowed) {
            EXPECT_TRUE(record.failed()) << record.item.id;
            EXPECT_EQ(record.outcome.freedBytes, 0);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(root + "/app/node_modules"));
    EXPECT_TRUE(std::filesystem::exists(root + "/app"));
}
