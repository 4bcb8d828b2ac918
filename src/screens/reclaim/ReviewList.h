#pragma once
// The review sheet's list: one row per item to remove (symbol, name over its
// folder, how it is removed, size), drawn by a delegate so a review of
// thousands of folders costs no widget per row. The items are fixed when the
// sheet opens. Main thread only.

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <string>
#include <string_view>
#include <vector>

#include "engine/reclaim/Reclaimable.h"

namespace tolm::screens {

class ReviewListModel : public QAbstractListModel {
public:
    enum Role {
        folderRole = Qt::UserRole + 1,  // QString: the folder that holds the item, home written "~"
        methodRole,                     // QString: how it is removed (methodText)
    };

    // home: the user's home folder, written "~" in the folder lines.
    ReviewListModel(std::vector<engine::Reclaimable> items, std::string home, QObject* parent = nullptr);

    const std::vector<engine::Reclaimable>& items() const { return m_items; }
    const engine::Reclaimable& item(int row) const { return m_items[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the item's own name; folderRole: the folder line;
    // methodRole: how it goes.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<engine::Reclaimable> m_items;
    std::string m_home;
};

class ReviewRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 38;

    explicit ReviewRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The last component of a raw path, as text.
QString itemName(const std::string& path);
// The folder above a raw path, as text, with a leading `home` written "~"
// ("/h/proj/rs/target" under "/h" -> "~/proj/rs"), as the uninstall sheet
// writes paths.
QString itemFolder(const std::string& path, std::string_view home);
// How an item is removed, as a row shows it: "Trash", or its tool's command
// with the paths under `home` written "~/…" ("… --cache ~/.npm"). Only what
// is shown: the command that runs keeps its real paths.
QString methodText(const engine::ReclaimMethod& method, std::string_view home);

}  // namespace tolm::screens
