#pragma once
// The Tools screen's view factory, read by the screen registry.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Tools screen; nullptr while it is not built.
QWidget* makeToolsScreen(model::AppModel& app);

}  // namespace tolm::screens
