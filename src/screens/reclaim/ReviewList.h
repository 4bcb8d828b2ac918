#pragma once
// The review sheet's list: one row per item to remove (symbol, name over its
// folder, how it is removed, size), drawn by a delegate so a review of
// thousands of folders costs no widget per row. The items are fixed when the
// sheet opens. Main thread only.

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <vector>

#include "engine/Reclaimable.h"

namespace tolm::screens {

class ReviewListModel : public QAbstractListModel {
public:
    explicit ReviewListModel(std::vector<engine::Reclaimable> items, QObject* parent = nullptr);

    const std::vector<engine::Reclaimable>& items() const { return m_items; }
    const engine::Reclaimable& item(int row) const { return m_items[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the item's own name.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<engine::Reclaimable> m_items;
};

class ReviewRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 38;

    explicit ReviewRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The last component of a raw path and the folder above it, as text.
QString itemName(const std::string& path);
QString itemFolder(const std::string& path);

}  // namespace tolm::screens
