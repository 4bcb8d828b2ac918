#pragma once
// The Duplicates screen's view factory, read by the screen registry.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Duplicates screen.
QWidget* makeDuplicatesScreen(model::AppModel& app);

}  // namespace tolm::screens
