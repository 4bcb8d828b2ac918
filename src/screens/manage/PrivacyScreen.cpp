/*
 * Builds the Privacy screen's view: a new PrivacyView on the app model, with no parent widget.
 */
#include "screens/manage/PrivacyScreen.h"

#include "screens/manage/PrivacyView.h"

namespace tolm::screens {

QWidget* makePrivacyScreen(model::AppModel& app) { return new PrivacyView(app); }

}  // namespace tolm::screens
