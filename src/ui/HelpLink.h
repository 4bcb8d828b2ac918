#pragma once
// How a screen opens the Help window on its own topic ("Learn more"): the
// application sets the opener once at start; until then, and after it is
// cleared, opening does nothing. Main thread only.

#include <functional>

#include "model/Screen.h"

namespace tolm::ui {

void setHelpOpener(std::function<void(model::Screen topic)> opener);

// Opens the Help window on the topic of `topic`.
void openHelp(model::Screen topic);

}  // namespace tolm::ui
