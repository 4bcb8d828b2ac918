/*
 * Creates a new System view, with no parent, over the application model.
 */
#include "screens/system/SystemScreen.h"

#include "screens/system/SystemView.h"

namespace tolm::screens {

QWidget* makeSystemScreen(model::AppModel& app) { return new SystemView(app); }

}  // namespace tolm::screens
