/*
 * Builds a new, parentless AppsView bound to the AppsModel reached through the app model's
 * modules.
 */
#include "screens/manage/AppsScreen.h"

#include "model/AppModel.h"
#include "model/AppsModel.h"
#include "model/ModuleModels.h"
#include "screens/manage/AppsView.h"

namespace tolm::screens {

QWidget* makeAppsScreen(model::AppModel& app) { return new AppsView(*app.modules().apps()); }

}  // namespace tolm::screens
