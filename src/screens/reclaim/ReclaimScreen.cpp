/*
 * Builds the Reclaim screen: each call makes a fresh DevCleanupView on the app model.
 */
#include "screens/reclaim/ReclaimScreen.h"

#include "screens/reclaim/DevCleanupView.h"

namespace tolm::screens {

QWidget* makeReclaimScreen(model::AppModel& app) { return new DevCleanupView(app); }

}  // namespace tolm::screens
