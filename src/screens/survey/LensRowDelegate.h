#pragma once
// Draws one Lens list row (tick box, info button, folder icon, name shortened
// in the middle, size, chevron when the folder has subfolders; a busy row
// fades its box and says "Moving…", or "Deleting…" when it goes for good,
// for its size) and turns a click into one
// of three acts by where it lands (a busy row's box does nothing). The current row shows a
// focus ring while the keyboard is in the list. Main thread only.

#include <QStyledItemDelegate>

#include <functional>

namespace tolm::screens {

class LensRowDelegate : public QStyledItemDelegate {
public:
    explicit LensRowDelegate(QObject* parent = nullptr);

    static constexpr int kRowHeight = 38;
    // What the row of index shows for its size: the figure, or while a
    // removal takes the folder "Moving…" (or "Deleting…").
    static QString sizeText(const QModelIndex& index);
    // Where the parts of a row drawn in `row` lie.
    static QRect checkRect(const QRect& row);
    static QRect infoRect(const QRect& row);

    std::function<void(const QModelIndex&, bool ticked)> onToggle;
    std::function<void(const QModelIndex&)> onInfo;
    std::function<void(const QModelIndex&)> onOpen;  // the rest of the row

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace tolm::screens
