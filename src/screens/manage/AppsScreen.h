#pragma once
// The Apps screen's view factory, read by the screen registry.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Apps screen; nullptr while it is not built.
QWidget* makeAppsScreen(model::AppModel& app);

}  // namespace tolm::screens
