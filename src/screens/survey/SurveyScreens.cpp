/*
 * Each factory returns a newly allocated view with no parent that reads the given model, so the
 * caller must give it a parent or delete it.
 */
#include "screens/survey/SurveyScreens.h"

#include "screens/survey/ClutterView.h"
#include "screens/survey/MapView.h"
#include "screens/survey/SurveyView.h"

namespace tolm::screens {

QWidget* makeOverviewScreen(model::AppModel& app) { return new SurveyView(app); }
QWidget* makeClutterScreen(model::AppModel& app) { return new ClutterView(app); }
QWidget* makeLensScreen(model::AppModel& app) { return new MapView(app); }

}  // namespace tolm::screens
