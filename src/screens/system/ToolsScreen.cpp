/*
 * Builds a new, parentless Tools view for the screen factory.
 */
#include "screens/system/ToolsScreen.h"

#include "screens/system/ToolsView.h"

namespace tolm::screens {

QWidget* makeToolsScreen(model::AppModel&) { return new ToolsView; }

}  // namespace tolm::screens
