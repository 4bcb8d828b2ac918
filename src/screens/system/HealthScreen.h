#pragma once
// The Health screen's view factory, read by the screen registry.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Health screen; nullptr while it is not built.
QWidget* makeHealthScreen(model::AppModel& app);

}  // namespace tolm::screens
