#pragma once
// What an item on its way to the Trash says in place of its size or its
// action, on every screen (a card, a row, a bubble): "Moving…". Any thread.

#include <QString>

namespace tolm::ui {

QString busyText();

}  // namespace tolm::ui
