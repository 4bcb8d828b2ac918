#pragma once
// The Duplicates screen's view factory, named by its row in model/ScreenRows.def.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Duplicates screen.
QWidget* makeDuplicatesScreen(model::AppModel& app);

}  // namespace tolm::screens
