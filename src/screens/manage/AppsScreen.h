#pragma once
// The Apps screen's view factory, named by its row in model/ScreenRows.def.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Apps screen.
QWidget* makeAppsScreen(model::AppModel& app);

}  // namespace tolm::screens
