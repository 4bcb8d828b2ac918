#pragma once
// The System screen's view factory, read by the screen registry.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the System screen; nullptr while it is not built.
QWidget* makeSystemScreen(model::AppModel& app);

}  // namespace tolm::screens
