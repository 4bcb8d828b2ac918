#pragma once
// The Health screen's view factory, named by its row in model/ScreenRows.def.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Health screen.
QWidget* makeHealthScreen(model::AppModel& app);

}  // namespace tolm::screens
