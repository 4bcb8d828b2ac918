#pragma once
// What an item on its way out says in place of its size or its action, on
// every screen (a card, a row, a bubble): "Moving…" on its way to the Trash,
// "Deleting…" while it is deleted for good. Any thread.

#include <QString>

#include "engine/removal/SafeRemoval.h"

namespace tolm::ui {

QString busyText(engine::RemovalMode how);

}  // namespace tolm::ui
