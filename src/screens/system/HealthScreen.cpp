/*
 * Hands out a Health view built with this machine's readers and the app's help opener.
 */
#include "screens/system/HealthScreen.h"

#include "screens/system/HealthView.h"

namespace tolm::screens {

QWidget* makeHealthScreen(model::AppModel& app) { return new HealthView(app); }

}  // namespace tolm::screens
