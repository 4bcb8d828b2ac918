#pragma once
// The Privacy screen's view factory, read by the screen registry.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

// A new, parentless view of the Privacy screen on app.privacy().
QWidget* makePrivacyScreen(model::AppModel& app);

}  // namespace tolm::screens
