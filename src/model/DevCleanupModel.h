#pragma once
// The Reclaim screen's state for the whole run: the age filter, the ticks of
// both modes (Developer mode's items, Normal mode's categories) with the
// user's own choices behind them, the items a running program holds, and
// whether the review sheet is open. What the screen reads and asks is here;
// the clean-up itself (its background run, its records, the Trash's
// emptying) is the CleanupRun this model owns, which the review sheet
// drives. The module models own the one instance; the screen's view is made
// on every visit, hosts the two modes, and both modes read and change this
// model alone. The survey's items are not stored: they are read from the
// item source, and every derived list is handed the list it works on.
//
// What a visit carries to the next: the user's own ticks and unticks, and a
// clean-up still running (it finishes into this model). What it does not
// (beginVisit starts each visit afresh): an open review, the age filter
// (14 days again), and the ticks' seeding, which each visit does afresh from
// the choices and the items of then; Normal mode's default ticks are the
// "safe" categories the items have when its content first shows in a visit,
// so a category that turns up later starts unticked.
//
// Thread: the main thread only; the clean-up's own work runs in the
// background (CleanupRun).
//
// Identity: an item is its id (its path). A list may name one id twice (a
// folder inside two overlapping scan roots); every derived list keeps the
// first and drops the repeats, so an item is listed, counted and removed once.
//
// Change notices: each property's setter emits only when the value differs.
// toggle() and setGroup() emit selectedChanged() once per call.

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/common/TimePoint.h"
#include "engine/reclaim/ReclaimCategory.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ProcessSnapshot.h"
#include "model/CleanupRun.h"
#include "model/ReclaimItems.h"
#include "model/ReclaimTicks.h"

namespace tolm::model {

// The items a running program holds (engine::Cleaner::holderOf): item id ->
// the program's name as the user knows it (model/HolderName.h: "Chrome" for
// a running "chrome", "VS Code" for "code").
std::unordered_map<std::string, std::string> runningConflictsIn(const ReclaimItems& items,
                                                                const engine::ProcessSnapshot& running);

// The items whose category is ticked, in list order, each id once; no age
// filter, no running-program check.
ReclaimItems itemsInCategories(const ReclaimItems& items, const QSet<QString>& categories);

class DevCleanupModel final : public QObject {
    Q_OBJECT
public:
    // One category of the Reclaim screen: its items, largest first (equal
    // sizes in list order), each id once.
    struct Group {
        const engine::ReclaimCategory* category = nullptr;  // a row of the fixed table
        ReclaimItems items;
        std::int64_t bytes = 0;  // sum of the items' sizes
    };

    // The one grouping of reclaimable items by category, for both modes:
    // categories of the table that have items, largest total first (equal
    // totals in order of first appearance); each id counted once; items of a
    // category not in the table are in no group.
    static std::vector<Group> groupByCategory(const ReclaimItems& items);

    // The outside world, replaceable in tests.
    struct Backend {
        // The current time, for the age filter (main thread).
        std::function<engine::TimePoint()> now;
        // The items a running program holds: item id -> the program's name,
        // from one look at the running processes per call (main thread).
        std::function<std::unordered_map<std::string, std::string>(const ReclaimItems&)> runningConflicts;
        // What the clean-up works through; cleanupRun() takes it over.
        CleanupRun::Backend cleanup;

        // The real world: the clean-up and the Trash are the application's;
        // takeSnapshot looks at the running processes (tests pass a fake).
        static Backend system(std::function<ReclaimCleanup(bool hardDelete)> prepareCleanup, TrashFigures* trash,
                              std::function<engine::ProcessSnapshot()> takeSnapshot = {});
    };

    explicit DevCleanupModel(Backend backend, QObject* parent = nullptr);
    ~DevCleanupModel() override;

    // The survey's current items, read from the item source the module
    // models give (the application's list); empty without one.
    const ReclaimItems& items() const;

    // The clean-up of the items a review confirms, and its outcome.
    CleanupRun& cleanupRun() { return m_cleanupRun; }
    const CleanupRun& cleanupRun() const { return m_cleanupRun; }

    // The age filter each visit starts from, in whole days.
    static constexpr int kDefaultAgeDays = 14;

    // --- state ---
    // Only items last modified more than this many whole days ago are
    // offered; below 1 offers every item. kDefaultAgeDays at each visit's start.
    int ageDays() const { return m_ageDays; }
    void setAgeDays(int value);
    // Ids of the ticked items (Developer mode, and what a review removes).
    const std::unordered_set<std::string>& selected() const { return m_selected; }
    // Normal mode's ticks, by category id: of the categories the items have,
    // those the user ticked and those never chosen that were graded "safe"
    // and present when this visit's Normal content first showed.
    const QSet<QString>& selectedCategories() const { return m_selectedCategories; }
    // Normal mode's ticks as it shows them, and as "Review & Clean" takes
    // them: selectedCategories less those whose every item a running program
    // holds (they cannot be cleaned now; their tick shows again once the
    // program has quit).
    QSet<QString> categoriesToClean() const;
    // Item id -> name of the running program that holds it.
    const std::unordered_map<std::string, std::string>& runningConflicts() const { return m_runningConflicts; }
    bool showDryRun() const { return m_showDryRun; }
    void setShowDryRun(bool value);
    // How many items the list had when the default ticks were last set; -1
    // once a new visit has begun and before its first seed.
    qint64 seededFor() const { return m_seededFor; }

    // The backend's current time (the age filter's and the ages' "now").
    engine::TimePoint now() const { return m_backend.now(); }

    // --- derived lists (computed on every call, one pass plus sorts) ---
    // The items that pass the age filter, in list order, ids once.
    ReclaimItems ageFiltered(const ReclaimItems& items) const;
    // The groups of the age-filtered items (groupByCategory).
    std::vector<Group> groups(const ReclaimItems& items) const;
    // (ticked, tickable) among the group's items no running program holds.
    std::pair<int, int> groupCounts(const Group& group) const;
    // Age-filtered, ticked and not held by a running program, in list order.
    ReclaimItems selectedItems(const ReclaimItems& items) const;
    std::int64_t selectedBytes(const ReclaimItems& items) const;
    // Age-filtered and ticked, but held by a running program: what a review
    // leaves out.
    ReclaimItems heldBackItems(const ReclaimItems& items) const;

    // --- actions ---
    // A new visit of the screen: a review the last visit left open is
    // closed, the age filter is back at kDefaultAgeDays, the next seed()
    // ticks afresh (and looks up the running programs again) whatever the
    // list's length, and Normal mode's default ticks wait for seedCategories().
    void beginVisit();
    // When the list's length differs from seededFor: ticks every item the
    // user ticked before and every item never chosen that is not graded
    // "review", and looks up which items running programs hold.
    void seed(const ReclaimItems& items);
    // Looks up afresh which items running programs hold (one look).
    void refreshConflicts(const ReclaimItems& items);
    // Flips the item's tick; nothing for an item a running program holds.
    // The user's choice is remembered by path.
    void toggle(const engine::Reclaimable& item);
    // Ticks or unticks every item of the group no running program holds;
    // remembered by path, as toggle().
    void setGroup(const Group& group, bool on);
    // Normal mode: the user ticks these categories of the items and unticks
    // their others, remembered by category id; categories the items lack
    // keep what they had.
    void setSelectedCategories(const QSet<QString>& value);
    void toggleCategory(const QString& id);
    // Normal mode's default ticks, once per visit (when its content first
    // shows with items): the categories graded "safe" that the items have
    // now. Later calls in the visit do nothing. Then followCategoryTicks().
    void seedCategories();
    bool categoriesSeeded() const { return m_visitDefaults.has_value(); }
    // Normal mode's ticks afresh from the remembered choices, this visit's
    // default ticks and the categories the items have now (call when the
    // items changed). A category never chosen and not among the visit's
    // defaults is unticked.
    void followCategoryTicks();
    // Normal mode's "Review & Clean": the items of categoriesToClean, of
    // every age, become the ticked items, the age filter shows every age and
    // the review opens; nothing when no item is in such a category. Each
    // item of the list is remembered as the user's choice, ticked or not, as
    // Developer mode then shows it; but the items of a ticked category held
    // whole, which the user saw unticked without choosing so, are left as
    // they were.
    void reviewCategories();

signals:
    void ageDaysChanged();
    void selectedChanged();
    void selectedCategoriesChanged();
    void runningConflictsChanged();
    void showDryRunChanged();
    void seededForChanged();

private:
    friend class ModuleModels;
    friend struct DevCleanupModelTestAccess;

    // Where items() reads (the module models set it; tests through the
    // friend above).
    void setItemSource(std::function<const ReclaimItems&()> source) { m_itemSource = std::move(source); }
    // Written by the model itself; tests write the ticks through the friend.
    void setSelected(std::unordered_set<std::string> value);
    void setRunningConflicts(std::unordered_map<std::string, std::string> value);
    void setSeededFor(qint64 value);

    bool locked(const std::string& id) const { return m_runningConflicts.count(id) != 0; }
    void assignCategories(QSet<QString> value);

    Backend m_backend;
    std::function<const ReclaimItems&()> m_itemSource;
    int m_ageDays = kDefaultAgeDays;
    std::unordered_set<std::string> m_selected;
    QSet<QString> m_selectedCategories;
    ReclaimTicks m_ticks;  // the user's own choices, for the whole run
    // This visit's default category ticks; none until seedCategories().
    std::optional<std::unordered_set<std::string>> m_visitDefaults;
    std::unordered_map<std::string, std::string> m_runningConflicts;
    bool m_showDryRun = false;
    qint64 m_seededFor = 0;
    CleanupRun m_cleanupRun;
};

}  // namespace tolm::model
