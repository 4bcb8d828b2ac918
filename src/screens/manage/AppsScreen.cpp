#include "screens/manage/AppsScreen.h"

namespace tolm::screens {

QWidget* makeAppsScreen(model::AppModel&) { return nullptr; }

}  // namespace tolm::screens
