#pragma once
// The Reclaim screen's view factory, read by the screen registry.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Reclaim screen.
QWidget* makeReclaimScreen(model::AppModel& app);

}  // namespace tolm::screens
