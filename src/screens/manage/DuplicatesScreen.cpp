/*
 * Gives the screen registry a new Duplicates view built over the application model.
 */
#include "screens/manage/DuplicatesScreen.h"

#include "screens/manage/DuplicatesView.h"

namespace tolm::screens {

QWidget* makeDuplicatesScreen(model::AppModel& app) { return new DuplicatesView(app); }

}  // namespace tolm::screens
