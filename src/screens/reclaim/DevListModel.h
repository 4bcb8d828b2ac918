#pragma once
// The rows of the developer list: one header per category group and, under
// each open group, one row per item. The groups are worked out again only
// when the survey's items or the age filter change; the ticks, locks and
// per-group counts only when the clean-up model's ticks or locks change.
// Painting reads what is stored here. Main thread only.

#include <QAbstractListModel>
#include <QSet>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/DevCleanupModel.h"

namespace tolm::screens {

class DevListModel : public QAbstractListModel {
public:
    enum Role {
        isHeaderRole = Qt::UserRole + 1,  // bool
        expandedRole,                     // bool (headers)
        lockedRole,                       // bool (items): a running program holds it
        folderRole,                       // QString (items): the folder that holds it, home written "~"
        commandRole,                      // QString (items): its tool's command, home written "~"; "" for none
    };

    // items: the survey's current list, read whenever the groups are rebuilt;
    // home: the user's home folder, written "~" in the folder lines and
    // the commands.
    DevListModel(model::DevCleanupModel& cleanup, std::function<const model::ReclaimItems&()> items, std::string home,
                 QObject* parent = nullptr);

    // Works the groups out again (new survey items, new age filter).
    void rebuild();
    // Ticks or locks changed: counts and check marks are read again.
    void refreshTicks();

    const std::vector<model::DevCleanupModel::Group>& groups() const { return m_groups; }
    // The open groups, by category id; outlives this model (screen state).
    const QSet<QString>& expanded() const { return m_expanded; }
    void setExpanded(QSet<QString> expanded);
    void toggleExpanded(const QString& categoryID);
    bool isExpanded(const QString& categoryID) const { return m_expanded.contains(categoryID); }

    // The row's group index and item index (-1 for a header).
    std::pair<int, int> position(const QModelIndex& index) const;
    const model::DevCleanupModel::Group& group(const QModelIndex& index) const;
    // nullptr for a header.
    const engine::Reclaimable* item(const QModelIndex& index) const;
    // (ticked, tickable) of a group, as last counted.
    std::pair<int, int> counts(int group) const { return m_counts[static_cast<size_t>(group)]; }
    // The header row of a group.
    QModelIndex headerIndex(int group) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        int group;
        int item;  // -1: the group's header
    };
    void layoutRows();
    void countTicks();

    model::DevCleanupModel& m_cleanup;
    std::function<const model::ReclaimItems&()> m_items;
    std::string m_home;
    std::vector<model::DevCleanupModel::Group> m_groups;
    std::vector<std::pair<int, int>> m_counts;
    std::vector<Row> m_rows;
    std::vector<int> m_headerRow;  // row of each group's header
    QSet<QString> m_expanded;
};

}  // namespace tolm::screens
