#include "screens/manage/AppsScreen.h"

#include "model/AppModel.h"
#include "screens/manage/AppsView.h"

namespace tolm::screens {

QWidget* makeAppsScreen(model::AppModel& app) { return new AppsView(*app.apps()); }

}  // namespace tolm::screens
