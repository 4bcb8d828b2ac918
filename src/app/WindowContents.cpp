/*
 * Builds a new content widget for a secondary window on every call; About gets the current device
 * description, not the model.
 */
#include "app/WindowContents.h"

#include "app/AboutView.h"
#include "app/HelpView.h"
#include "app/SettingsView.h"
#include "services/DeviceInfo.h"

namespace tolm::app {

QWidget* makeAboutContent(model::AppModel&) { return new AboutView(services::DeviceInfo::current()); }

QWidget* makeHelpContent() { return new HelpView; }

QWidget* makeSettingsContent(model::AppModel& app) { return new SettingsView(app); }

}  // namespace tolm::app
