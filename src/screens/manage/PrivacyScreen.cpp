#include "screens/manage/PrivacyScreen.h"

namespace tolm::screens {

QWidget* makePrivacyScreen(model::AppModel&) { return nullptr; }

}  // namespace tolm::screens
