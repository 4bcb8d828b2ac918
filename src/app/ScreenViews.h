#pragma once
// The view of each main-window screen, made from its row in the screen
// registry. The root view builds a new one every time the selection moves to
// a screen and discards it when the selection moves away, so a screen's view
// state starts afresh on every entry. A screen whose factory gives nothing
// shows a placeholder that says it is not built yet. Main thread only.

#include <QWidget>

#include "model/Screen.h"

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

struct ScreenEntry;

// A new, parentless view for `screen`, reading and driving `app`; the caller
// takes ownership. Never null.
QWidget* makeScreenView(model::Screen screen, model::AppModel& app);

// The stand-in of a screen not built yet: its symbol in its tint, its title
// and the row's placeholder text.
QWidget* makePlaceholderView(const ScreenEntry& entry);

}  // namespace tolm::app
