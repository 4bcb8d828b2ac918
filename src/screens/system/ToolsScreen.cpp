#include "screens/system/ToolsScreen.h"

namespace tolm::screens {

QWidget* makeToolsScreen(model::AppModel&) { return nullptr; }

}  // namespace tolm::screens
