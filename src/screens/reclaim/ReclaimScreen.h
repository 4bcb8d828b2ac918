#pragma once
// The Reclaim screen's view factory, named by its row in model/ScreenRows.def.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Reclaim screen.
QWidget* makeReclaimScreen(model::AppModel& app);

}  // namespace tolm::screens
