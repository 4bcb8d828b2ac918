/*
 * Holds the developer-mode state of the Reclaim screen: the age threshold, the ticked items and
 * categories, and which items running programs hold. Lists are derived on demand from the current
 * items, filtered by age, made distinct by id and grouped by category. Ticks are kept in
 * m_selected and also recorded in m_ticks, from which seed and the category defaults tick afresh.
 * A visit runs beginVisit, then seed and seedCategories; reviewCategories turns the category ticks
 * into item ticks and switches to the dry-run view.
 */
#include "model/DevCleanupModel.h"

#include <algorithm>
#include <chrono>

#include "engine/reclaim/AgeFilter.h"
#include "model/Assign.h"
#include "model/ToQString.h"

namespace tolm::model {

using engine::Reclaimable;

ReclaimItems itemsInCategories(const ReclaimItems& items, const QSet<QString>& categories) {
    ReclaimItems chosen;
    // No ticked category yields no items, without walking the list.
    if (categories.isEmpty()) return chosen;
    for (Reclaimable& item : distinctByID(items)) {
        if (categories.contains(QString::fromStdString(item.categoryID))) chosen.push_back(std::move(item));
    }
    return chosen;
}

namespace {

QString categoryID(const engine::ReclaimCategory& category) { return toQString(category.id); }

}  // namespace

DevCleanupModel::DevCleanupModel(Backend backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_cleanupRun(std::move(m_backend.cleanup)) {}

DevCleanupModel::~DevCleanupModel() = default;

const ReclaimItems& DevCleanupModel::items() const {
    static const ReclaimItems none;
    // Without an item source this returns a shared empty list, so the reference stays valid.
    return m_itemSource ? m_itemSource() : none;
}

// ---- state ----

void DevCleanupModel::setAgeDays(int value) { assign(this, m_ageDays, value, &DevCleanupModel::ageDaysChanged); }

void DevCleanupModel::setSelected(std::unordered_set<std::string> value) {
    assign(this, m_selected, std::move(value), &DevCleanupModel::selectedChanged);
}

void DevCleanupModel::setRunningConflicts(std::unordered_map<std::string, std::string> value) {
    assign(this, m_runningConflicts, std::move(value), &DevCleanupModel::runningConflictsChanged);
}

void DevCleanupModel::setShowDryRun(bool value) {
    assign(this, m_showDryRun, value, &DevCleanupModel::showDryRunChanged);
}

void DevCleanupModel::setSeededFor(qint64 value) {
    assign(this, m_seededFor, value, &DevCleanupModel::seededForChanged);
}

// ---- derived lists ----

ReclaimItems DevCleanupModel::ageFiltered(const ReclaimItems& items) const {
    return distinctByID(engine::filterOlderThan(items, m_ageDays, m_backend.now()));
}

std::vector<DevCleanupModel::Group> DevCleanupModel::groupByCategory(const ReclaimItems& items) {
    // Buckets in order of first appearance, so equal totals keep list order.
    std::vector<Group> groups;
    std::unordered_map<std::string_view, size_t> bucketOf;
    for (Reclaimable& item : distinctByID(items)) {
        const engine::ReclaimCategory* category = engine::findCategory(item.categoryID);
        // Items of an unknown category belong to no group.
        if (!category) continue;
        // emplace adds only on a category's first item: items of categories A, B, A make group A
        // at 0 and B at 1, and the second A joins group 0.
        const auto [it, added] = bucketOf.emplace(category->id, groups.size());
        if (added) groups.push_back(Group{category, {}, 0});
        Group& group = groups[it->second];
        group.bytes += item.size;
        group.items.push_back(std::move(item));
    }
    for (Group& group : groups) {
        std::stable_sort(group.items.begin(), group.items.end(),
                         [](const Reclaimable& a, const Reclaimable& b) { return a.size > b.size; });
    }
    // Largest total first; stable_sort keeps the order of first appearance among equal totals, as
    // it keeps list order among equal sizes within a group.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.bytes > b.bytes; });
    return groups;
}

std::vector<DevCleanupModel::Group> DevCleanupModel::groups(const ReclaimItems& items) const {
    return groupByCategory(ageFiltered(items));
}

std::pair<int, int> DevCleanupModel::groupCounts(const Group& group) const {
    int ticked = 0;
    int tickable = 0;
    for (const Reclaimable& item : group.items) {
        // Locked items are neither tickable nor counted as ticked: three items, one locked and one
        // other ticked, give {1, 2}.
        if (locked(item.id)) continue;
        ++tickable;
        if (m_selected.count(item.id)) ++ticked;
    }
    return {ticked, tickable};
}

ReclaimItems DevCleanupModel::selectedItems(const ReclaimItems& items) const {
    ReclaimItems chosen;
    for (Reclaimable& item : ageFiltered(items)) {
        // Ticked but locked items are left out here; heldBackItems collects them.
        if (m_selected.count(item.id) && !locked(item.id)) chosen.push_back(std::move(item));
    }
    return chosen;
}

std::int64_t DevCleanupModel::selectedBytes(const ReclaimItems& items) const {
    std::int64_t total = 0;
    for (const Reclaimable& item : selectedItems(items)) total += item.size;
    return total;
}

ReclaimItems DevCleanupModel::heldBackItems(const ReclaimItems& items) const {
    ReclaimItems held;
    for (Reclaimable& item : ageFiltered(items)) {
        if (m_selected.count(item.id) && locked(item.id)) held.push_back(std::move(item));
    }
    return held;
}

// ---- actions ----

void DevCleanupModel::beginVisit() {
    setShowDryRun(false);
    // -1 never equals an item count, so the next seed always ticks afresh.
    setSeededFor(-1);
    setAgeDays(kDefaultAgeDays);
    // Dropping the visit defaults makes seedCategories derive them again from the items listed
    // now.
    m_visitDefaults.reset();
}

void DevCleanupModel::seed(const ReclaimItems& items) {
    const auto count = static_cast<qint64>(items.size());
    // Seeding is skipped while the item count is unchanged, so ticks made during a visit survive
    // repeated seeds; a different list of equal length is skipped as well.
    if (count == m_seededFor) return;
    setSeededFor(count);
    std::unordered_set<std::string> ticks;
    for (const Reclaimable& item : items) {
        if (m_ticks.itemTicked(item)) ticks.insert(item.id);
    }
    setSelected(std::move(ticks));
    refreshConflicts(items);
}

void DevCleanupModel::refreshConflicts(const ReclaimItems& items) {
    setRunningConflicts(m_backend.runningConflicts(items));
}

void DevCleanupModel::toggle(const Reclaimable& item) {
    if (locked(item.id)) return;
    // erase returns 0 when the id was not ticked, which makes this a tick; otherwise the item has
    // just been unticked.
    const bool ticked = m_selected.erase(item.id) == 0;
    if (ticked) m_selected.insert(item.id);
    m_ticks.chooseItem(item.id, ticked);
    // Emitted directly because m_selected was changed in place, not through assign.
    emit selectedChanged();
}

void DevCleanupModel::setGroup(const Group& group, bool on) {
    for (const Reclaimable& item : group.items) {
        if (locked(item.id)) continue;
        if (on) {
            m_selected.insert(item.id);
        } else {
            m_selected.erase(item.id);
        }
        m_ticks.chooseItem(item.id, on);
    }
    emit selectedChanged();
}

void DevCleanupModel::assignCategories(QSet<QString> value) {
    assign(this, m_selectedCategories, std::move(value), &DevCleanupModel::selectedCategoriesChanged);
}

void DevCleanupModel::setSelectedCategories(const QSet<QString>& value) {
    QSet<QString> found;
    // Only categories with listed items are kept and recorded in m_ticks; a requested id with no
    // group is dropped.
    for (const Group& group : groupByCategory(items())) {
        const QString id = categoryID(*group.category);
        m_ticks.chooseCategory(std::string(group.category->id), value.contains(id));
        if (value.contains(id)) found.insert(id);
    }
    assignCategories(std::move(found));
}

void DevCleanupModel::toggleCategory(const QString& id) {
    QSet<QString> ticks = m_selectedCategories;
    // remove returns false when the id was absent, so the id is added instead.
    if (!ticks.remove(id)) ticks.insert(id);
    setSelectedCategories(ticks);
}

void DevCleanupModel::seedCategories() {
    if (!m_visitDefaults) {
        std::unordered_set<std::string> safe;
        for (const Group& group : groupByCategory(items())) {
            // Defaults are taken once per visit: the categories rated safe among those listed now.
            if (group.category->safety == engine::ReclaimSafety::safe) safe.emplace(group.category->id);
        }
        m_visitDefaults = std::move(safe);
    }
    followCategoryTicks();
}

void DevCleanupModel::followCategoryTicks() {
    QSet<QString> ticks;
    for (const Group& group : groupByCategory(items())) {
        // A category counts as a default only when visit defaults exist and contain it; m_ticks
        // decides the tick from that.
        const bool byDefault = m_visitDefaults && m_visitDefaults->count(std::string(group.category->id)) != 0;
        if (m_ticks.categoryTicked(*group.category, byDefault)) ticks.insert(categoryID(*group.category));
    }
    assignCategories(std::move(ticks));
}

QSet<QString> DevCleanupModel::categoriesToClean() const {
    QSet<QString> shown;
    for (const Group& group : groupByCategory(items())) {
        const QString id = categoryID(*group.category);
        if (!m_selectedCategories.contains(id)) continue;
        // A ticked category whose items are all locked has nothing to clean and is left out.
        if (std::all_of(group.items.begin(), group.items.end(),
                        [this](const Reclaimable& item) { return locked(item.id); }))
            continue;
        shown.insert(id);
    }
    return shown;
}

void DevCleanupModel::reviewCategories() {
    const QSet<QString> toClean = categoriesToClean();
    const ReclaimItems chosen = itemsInCategories(items(), toClean);
    if (chosen.empty()) return;
    setAgeDays(0);
    std::unordered_set<std::string> ids;
    for (const Reclaimable& item : chosen) ids.insert(item.id);
    // Developer mode now shows these ticks: what it shows unticked must stay
    // so when a later seed (the next visit, the next survey) ticks afresh.
    for (const Reclaimable& item : items()) {
        const QString category = toQString(item.categoryID);
        // Items of a ticked category whose items are all locked keep their recorded ticks; every
        // other item records whether it was chosen.
        if (m_selectedCategories.contains(category) && !toClean.contains(category)) continue;
        m_ticks.chooseItem(item.id, ids.count(item.id) != 0);
    }
    setSelected(std::move(ids));
    setShowDryRun(true);
}

}  // namespace tolm::model
