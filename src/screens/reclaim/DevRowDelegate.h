#pragma once
// Draws the developer list's rows and turns clicks into acts. A group header
// (tick box, chevron, name, grade, count and size) on a rounded panel: its
// tick box ticks the group, anywhere else opens or closes it. An item row
// (tick box, folder over name with its tool tag or lock note, age, size),
// faded while a running program holds it: its tick box flips the item.
// Main thread only.

#include <QStyledItemDelegate>

#include <functional>

#include "engine/common/TimePoint.h"

namespace tolm::screens {

class DevRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int kHeaderHeight = 44;
    static constexpr int kGroupGap = 12;  // above every header but the first
    static constexpr int kItemHeight = 36;

    explicit DevRowDelegate(QObject* parent = nullptr);

    // Where the tick box and chevron of a row drawn in `rect` lie.
    static QRect checkRect(const QRect& rect, bool header, bool first);
    static QRect chevronRect(const QRect& rect, bool first);

    std::function<void(const QModelIndex&, bool on)> onTickGroup;
    std::function<void(const QModelIndex&)> onOpenGroup;
    std::function<void(const QModelIndex&)> onTickItem;
    // The program name holding an item, for its lock note.
    std::function<QString(const QModelIndex&)> lockName;
    // The current time, for the ages (tests fix it).
    std::function<engine::TimePoint()> now;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintHeader(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintItem(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

}  // namespace tolm::screens
