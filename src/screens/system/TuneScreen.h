#pragma once
// The Tune screen's view factory, read by the screen registry.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Tune screen; nullptr while it is not built.
QWidget* makeTuneScreen(model::AppModel& app);

}  // namespace tolm::screens
