#pragma once
// The Reclaim screen's state for the whole run: the age filter, the ticks of
// both modes (Developer mode's items, Normal mode's categories) with the
// user's own choices behind them, the items a running program holds, the
// clean-up in progress and its records, and whether the review sheet is open.
// The module models own the one instance; the screen's view is made on every
// visit, hosts the two modes, and both modes read and change this model
// alone. The survey's items are not stored: they are read from the item
// source, and every derived list is handed the list it works on.
//
// What a visit carries to the next: the user's own ticks and unticks, and a
// clean-up still running (it finishes into this model). What it does not
// (beginVisit starts each visit afresh): an open review, the age filter
// (14 days again), and the ticks' seeding, which each visit does afresh from
// the choices and the items of then; Normal mode's default ticks are the
// "safe" categories the items have when its content first shows in a visit,
// so a category that turns up later starts unticked.
//
// Thread: the main thread only. clean() hands its work to one background
// thread and takes the results back in one queued call; destroying the model
// waits for a clean-up still running (its results are then dropped).
//
// Identity: an item is its id (its path). A list may name one id twice (a
// folder inside two overlapping scan roots); every derived list keeps the
// first and drops the repeats, so an item is listed, counted and removed once.
//
// Change notices: each property's setter emits only when the value differs;
// lastResults notifies on every assignment. toggle() and setGroup() emit
// selectedChanged() once per call.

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

#include "engine/Cleaner.h"
#include "engine/ProcessSnapshot.h"
#include "engine/ReclaimCategory.h"
#include "engine/Reclaimable.h"
#include "engine/TimePoint.h"
#include "model/BackgroundJobs.h"
#include "model/ReclaimTicks.h"
#include "model/Removal.h"
#include "model/TrashFigures.h"
#include "services/TrashService.h"

namespace tolm::model {

using ReclaimItems = std::vector<engine::Reclaimable>;

// The items in list order with each id kept once (its first occurrence).
ReclaimItems distinctByID(const ReclaimItems& items);

// The items a running program holds (engine::Cleaner::holderOf): item id ->
// the name of the folder on the item's path that the program matched, as
// the path spells it ("Code" for a running "code", "Signal" for
// "signal-desktop"), or the program's name when it has a file open inside.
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
        // The application's one clean-up (AppModel::prepareCleanup): called
        // on the main thread when a clean-up starts, so it holds the removal
        // rules as they stand then; what it returns runs on the background
        // thread.
        std::function<ReclaimCleanup(bool hardDelete)> prepareCleanup;
        // Allocated bytes at path now, 0 when nothing is there (background).
        std::function<std::int64_t(const std::string&)> sizeOfItem;
        // The application's Trash figures: emptying goes through them, so
        // every button that empties the Trash shares one busy flag.
        TrashFigures* trash = nullptr;

        // The real world: the clean-up and the Trash are the application's;
        // takeSnapshot looks at the running processes (tests pass a fake).
        static Backend system(std::function<ReclaimCleanup(bool hardDelete)> prepareCleanup, TrashFigures* trash,
                              std::function<engine::ProcessSnapshot()> takeSnapshot = {});
    };

    explicit DevCleanupModel(Backend backend, QObject* parent = nullptr);
    ~DevCleanupModel() override;

    // --- the survey's items ---
    // Where the survey's current items are read (the application's list);
    // without a source the list is empty. Main thread.
    void setItemSource(std::function<const ReclaimItems&()> source) { m_itemSource = std::move(source); }
    const ReclaimItems& items() const;

    // The age filter each visit starts from, in whole days.
    static constexpr int kDefaultAgeDays = 14;

    // --- state ---
    // Only items last modified more than this many whole days ago are
    // offered; below 1 offers every item. kDefaultAgeDays at each visit's start.
    int ageDays() const { return m_ageDays; }
    void setAgeDays(int value);
    // Ids of the ticked items (Developer mode, and what a review removes).
    const std::unordered_set<std::string>& selected() const { return m_selected; }
    void setSelected(std::unordered_set<std::string> value);
    // Normal mode's ticks, by category id: of the categories the items have,
    // those the user ticked and those never chosen that were graded "safe"
    // and present when this visit's Normal content first showed.
    const QSet<QString>& selectedCategories() const { return m_selectedCategories; }
    // Item id -> name of the running program that holds it.
    const std::unordered_map<std::string, std::string>& runningConflicts() const { return m_runningConflicts; }
    void setRunningConflicts(std::unordered_map<std::string, std::string> value);
    bool isCleaning() const { return m_isCleaning; }
    void setIsCleaning(bool value);
    // The last finished clean-up: one record per item, in the order the
    // items finished. A record's freedBytes: for a folder moved to the Trash
    // or deleted, what it gives back (or will, once the Trash is emptied);
    // for a tool's clean-up, what the listed folder lost (runMeasured); never
    // below 0.
    const std::vector<engine::Cleaner::Record>& lastResults() const { return m_lastResults; }
    void setLastResults(std::vector<engine::Cleaner::Record> value);
    bool showDryRun() const { return m_showDryRun; }
    void setShowDryRun(bool value);
    // How many items the list had when the default ticks were last set; -1
    // once a new visit has begun and before its first seed.
    qint64 seededFor() const { return m_seededFor; }
    void setSeededFor(qint64 value);
    // An emptying of the Trash started by emptyTrash() is running.
    bool emptyingTrash() const { return m_emptyingTrash; }
    void setEmptyingTrash(bool value);
    // What the last finished emptying did; none before the first.
    const std::optional<services::TrashEmptying>& lastEmptying() const { return m_lastEmptying; }
    void setLastEmptying(std::optional<services::TrashEmptying> value);  // notifies on every assignment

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
    // Normal mode's "Review & Clean": the ticked categories' items of every
    // age become the ticked items, the age filter shows every age and the
    // review opens; nothing when no item is in a ticked category. Each item
    // of the list is remembered as the user's choice, ticked or not, as
    // Developer mode then shows it.
    void reviewCategories();
    // Removes items (ids once) in the background through the application's
    // one clean-up, under its removal rules: a refused folder fails untouched
    // with the reason; the others go to the Trash (or for good with
    // hardDelete), or are cleaned by their tool; an item a running program
    // holds is skipped. isCleaning is true until the results are in.
    void clean(const ReclaimItems& items, bool hardDelete);
    // Empties the Trash through the application's Trash figures; ignored
    // while an emptying runs. lastEmptying is stored before emptyingTrash
    // turns false.
    void emptyTrash();

    // --- the last clean-up ---
    std::int64_t freedBytes() const;
    // Records that removed something: a folder of at least 1 byte trashed or
    // deleted, or a tool's clean-up whose listed folder lost at least 1 byte.
    int reclaimedCount() const;
    // Records that failed (refused by a rule included; held back not).
    std::vector<engine::Cleaner::Record> failures() const;
    // Whether any tool's clean-up ran (successfully).
    bool ranCommands() const;

    // The clean-up itself, on the calling thread: what clean() runs in the
    // background, with what the tools gave back measured around cleanup.
    static std::vector<engine::Cleaner::Record> runCleanup(const Backend& backend, const ReclaimCleanup& cleanup,
                                                           const ReclaimItems& items);

signals:
    void ageDaysChanged();
    void selectedChanged();
    void selectedCategoriesChanged();
    void runningConflictsChanged();
    void isCleaningChanged();
    void lastResultsChanged();
    void showDryRunChanged();
    void seededForChanged();
    void emptyingTrashChanged();
    void lastEmptyingChanged();

private:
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
    bool m_isCleaning = false;
    std::vector<engine::Cleaner::Record> m_lastResults;
    bool m_showDryRun = false;
    qint64 m_seededFor = 0;
    bool m_emptyingTrash = false;
    std::optional<services::TrashEmptying> m_lastEmptying;
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
