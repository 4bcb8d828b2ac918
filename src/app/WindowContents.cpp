#include "app/WindowContents.h"

namespace tolm::app {

QWidget* makeAboutContent(model::AppModel&) { return nullptr; }

QWidget* makeHelpContent() { return nullptr; }

QWidget* makeSettingsContent(model::AppModel&) { return nullptr; }

}  // namespace tolm::app
