/*
 * Creates a new, parentless Tune view on the application model.
 */
#include "screens/system/TuneScreen.h"

#include "screens/system/TuneView.h"

namespace tolm::screens {

QWidget* makeTuneScreen(model::AppModel& app) { return new TuneView(app); }

}  // namespace tolm::screens
