#include "screens/system/SystemScreen.h"

namespace tolm::screens {

QWidget* makeSystemScreen(model::AppModel&) { return nullptr; }

}  // namespace tolm::screens
