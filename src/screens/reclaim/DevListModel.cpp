/*
 * Turns the clean-up model's groups into the flat row list that the developer list's view shows.
 * rebuild asks the model for the groups of the items that the callback returns, counts each
 * group's ticks, then lays out the rows: a header for each group, followed by item rows only for
 * groups whose category id is in m_expanded. m_headerRow maps each group to its header row, so
 * opening or closing a group can report exactly which rows are inserted or removed. refreshTicks
 * only counts again and repaints; data reads selection and locks live from the clean-up model.
 */
#include "screens/reclaim/DevListModel.h"
#include "model/ToQString.h"
#include "screens/reclaim/ReviewList.h"

namespace tolm::screens {

DevListModel::DevListModel(model::DevCleanupModel& cleanup, std::function<const model::ReclaimItems&()> items,
                           std::string home, QObject* parent)
    : QAbstractListModel(parent), m_cleanup(cleanup), m_items(std::move(items)), m_home(std::move(home)) {
    // Rows exist from the start, before a view is attached.
    rebuild();
}

void DevListModel::rebuild() {
    beginResetModel();
    // The callback is read on each rebuild, so the survey's current list is the one grouped.
    m_groups = m_cleanup.groups(m_items());
    countTicks();
    layoutRows();
    endResetModel();
}

void DevListModel::refreshTicks() {
    countTicks();
    // The row count is unchanged, so one dataChanged over every row is enough to redraw the header
    // ticks from the new counts and the item ticks and locks; on an empty list, index(-1) would be
    // invalid.
    if (!m_rows.empty()) emit dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1));
}

void DevListModel::countTicks() {
    m_counts.clear();
    m_counts.reserve(m_groups.size());
    for (const auto& group : m_groups) m_counts.push_back(m_cleanup.groupCounts(group));
}

void DevListModel::layoutRows() {
    m_rows.clear();
    m_headerRow.clear();
    for (int g = 0; g < static_cast<int>(m_groups.size()); ++g) {
        // The header's row is noted before it is pushed. For example, with group A open with 3
        // items and group B closed, the rows are A's header at 0, its items at 1 to 3 and B's
        // header at 4, so m_headerRow is {0, 4}.
        m_headerRow.push_back(static_cast<int>(m_rows.size()));
        m_rows.push_back({g, -1});
        const auto& group = m_groups[static_cast<size_t>(g)];
        // Openness is keyed by category id rather than group index, so it holds across rebuilds
        // that reorder or drop groups.
        if (!m_expanded.contains(model::toQString(group.category->id))) continue;
        for (int i = 0; i < static_cast<int>(group.items.size()); ++i) m_rows.push_back({g, i});
    }
}

void DevListModel::setExpanded(QSet<QString> expanded) {
    // An unchanged set skips the model reset.
    if (expanded == m_expanded) return;
    beginResetModel();
    m_expanded = std::move(expanded);
    layoutRows();
    endResetModel();
}

void DevListModel::toggleExpanded(const QString& categoryID) {
    int g = -1;
    for (int i = 0; i < static_cast<int>(m_groups.size()); ++i) {
        const auto id = m_groups[static_cast<size_t>(i)].category->id;
        // If ids repeat, the last matching group wins; g stays -1 when none matches.
        if (model::toQString(id) == categoryID) g = i;
    }
    const bool opening = !m_expanded.contains(categoryID);
    const int count = g < 0 ? 0 : static_cast<int>(m_groups[static_cast<size_t>(g)].items.size());
    if (count == 0) {
        // Nothing listed under it (or not listed at all): only the set changes.
        if (opening) {
            m_expanded.insert(categoryID);
        } else {
            m_expanded.remove(categoryID);
        }
        if (g >= 0) emit dataChanged(headerIndex(g), headerIndex(g));
        return;
    }
    // The items follow their header directly: with the header at row 4 and 3 items, rows 5 to 7
    // are inserted or removed.
    const int first = m_headerRow[static_cast<size_t>(g)] + 1;
    if (opening) {
        // The begin call comes before the set changes and layoutRows, so views are told about the
        // rows while the old layout still stands.
        beginInsertRows({}, first, first + count - 1);
        m_expanded.insert(categoryID);
        layoutRows();
        endInsertRows();
    } else {
        beginRemoveRows({}, first, first + count - 1);
        m_expanded.remove(categoryID);
        layoutRows();
        endRemoveRows();
    }
    // The header's expandedRole changed, so its chevron is repainted.
    emit dataChanged(headerIndex(g), headerIndex(g));
}

std::pair<int, int> DevListModel::position(const QModelIndex& index) const {
    // An invalid or past-the-end index gives {-1, -1}, which item and data treat as no row.
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) return {-1, -1};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    return {row.group, row.item};
}

const model::DevCleanupModel::Group& DevListModel::group(const QModelIndex& index) const {
    return m_groups[static_cast<size_t>(position(index).first)];
}

const engine::Reclaimable* DevListModel::item(const QModelIndex& index) const {
    const auto [g, i] = position(index);
    if (g < 0 || i < 0) return nullptr;
    return &m_groups[static_cast<size_t>(g)].items[static_cast<size_t>(i)];
}

QModelIndex DevListModel::headerIndex(int group) const {
    if (group < 0 || group >= static_cast<int>(m_headerRow.size())) return {};
    return index(m_headerRow[static_cast<size_t>(group)]);
}

int DevListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant DevListModel::data(const QModelIndex& index, int role) const {
    const auto [g, i] = position(index);
    if (g < 0) return {};
    const auto& group = m_groups[static_cast<size_t>(g)];
    const QString categoryID = model::toQString(group.category->id);
    if (i < 0) {
        switch (role) {
            case isHeaderRole: return true;
            case expandedRole: return m_expanded.contains(categoryID);
            case Qt::DisplayRole: return model::toQString(group.category->displayName);
            case Qt::CheckStateRole: {
                const auto [ticked, tickable] = m_counts[static_cast<size_t>(g)];
                // A header shows ticked only when the group has at least one tickable item and all
                // of them are ticked: (2, 3) and (0, 0) both show unticked.
                return tickable >= 1 && ticked == tickable ? Qt::Checked : Qt::Unchecked;
            }
            default: return {};
        }
    }
    const engine::Reclaimable& it = group.items[static_cast<size_t>(i)];
    // A locked item shows unticked even when it is selected, as the CheckStateRole case below
    // shows.
    const bool locked = m_cleanup.runningConflicts().count(it.id) != 0;
    switch (role) {
        case isHeaderRole: return false;
        case lockedRole: return locked;
        case folderRole: return itemFolder(it.path, m_home);
        case commandRole: return it.method.isCommand() ? methodText(it.method, m_home) : QString();
        case Qt::DisplayRole: return QString::fromStdString(it.path);
        case Qt::CheckStateRole: return m_cleanup.selected().count(it.id) && !locked ? Qt::Checked : Qt::Unchecked;
        default: return {};
    }
}

}  // namespace tolm::screens
