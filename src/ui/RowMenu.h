#pragma once
// A painted list's row menu, asked for the two ways a desktop offers one: a
// right-click on a row (the menu opens at the pointer, and the row becomes
// the current one) and the Menu key on the current row (the menu opens at the
// row's key anchor). The list's owner builds and opens the menu; rows out of
// range and empty spots ask for nothing.
//
// It also tells the list's delegate when the current row shows a focus ring:
// while the list has focus that came from the keyboard (Tab into it, or a key
// pressed in it), not after a click. Main thread only.

#include <QModelIndex>
#include <QPoint>

#include <functional>

class QAbstractItemView;
class QStyleOptionViewItem;

namespace tolm::ui {

struct RowMenuHooks {
    // Opens the menu of `row` at `globalPos`.
    std::function<void(const QModelIndex& row, QPoint globalPos)> open;
    // Where a menu asked for with the Menu key opens, in the viewport's
    // coordinates; the row's bottom-left corner, 16 px in, when unset.
    std::function<QPoint(const QModelIndex& row)> keyAnchor;
};

// Installs the handling on `view` and its viewport; it lives as long as the
// view.
void installRowMenu(QAbstractItemView* view, RowMenuHooks hooks);

// Whether the row being painted with `option` shows the keyboard focus ring:
// it is the current row of a view (option.widget) with installRowMenu whose
// focus came from the keyboard.
bool showsRowFocusRing(const QStyleOptionViewItem& option);

}  // namespace tolm::ui
