#pragma once
// The menu of a row made of widgets whose own action is its tick (a browser
// trace, a background item): "Select" or "Deselect", asked for with a right
// click on the row or the Menu key while the focus is in it. The entry does
// what a click on the box does, and is disabled while the box is. Main thread
// only.

#include <QPoint>

class QCheckBox;
class QMenu;
class QWidget;

namespace tolm::ui {

// Gives `row` the menu for `tick` (a check box inside it): a right click on
// the row, or the Menu key while the box has the focus.
void installTickMenu(QWidget* row, QCheckBox* tick);

// Opens the menu of `row` at `globalPos` and returns it (it deletes itself
// once closed).
QMenu* openTickMenu(QWidget* row, QCheckBox* tick, QPoint globalPos);

}  // namespace tolm::ui
