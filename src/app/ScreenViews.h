#pragma once
// The view of each main-window screen, made by the view factory in its row
// (model/ScreenRows.def). The root view builds a new one every time the
// selection moves to a screen and discards it when the selection moves away,
// so a screen's view state starts afresh on every entry. Main thread only.

#include <QWidget>

#include "model/Screen.h"

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

// A new, parentless view of a screen reading and driving `app`; the caller
// takes ownership.
using ViewFactory = QWidget* (*)(model::AppModel& app);

// A new, parentless view for `screen`, reading and driving `app`; the caller
// takes ownership. Never null.
QWidget* makeScreenView(model::Screen screen, model::AppModel& app);

}  // namespace tolm::app
