#pragma once
// The Tools screen's view factory, named by its row in model/ScreenRows.def.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Tools screen.
QWidget* makeToolsScreen(model::AppModel& app);

}  // namespace tolm::screens
