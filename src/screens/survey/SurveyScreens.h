#pragma once
// The view factories of the survey's three screens (Overview, Clutter,
// Lens), named by their rows in model/ScreenRows.def.

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::screens {

QWidget* makeOverviewScreen(model::AppModel& app);
QWidget* makeClutterScreen(model::AppModel& app);
QWidget* makeLensScreen(model::AppModel& app);

}  // namespace tolm::screens
