#pragma once
// The Privacy screen's view factory, named by its row in model/ScreenRows.def.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Privacy screen on app.modules().privacy().
QWidget* makePrivacyScreen(model::AppModel& app);

}  // namespace tolm::screens
