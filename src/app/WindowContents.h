#pragma once
// The contents of the three secondary windows. AppWindows asks for a new
// content widget each time it builds one of these windows (at its first
// opening, and again after the user closed it). A function that returns null
// leaves its window empty. Main thread only.

#include <QWidget>

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

// "About Tolm": reads the device description afresh on every call.
QWidget* makeAboutContent(model::AppModel& app);
// "Tolm Help": needs no model.
QWidget* makeHelpContent();
// The settings form; also the main window's Settings screen.
QWidget* makeSettingsContent(model::AppModel& app);

}  // namespace tolm::app
