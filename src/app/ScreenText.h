#pragma once
// A screen's catalogue texts as QStrings for the widgets.

#include <QString>

#include "model/Screen.h"
#include "model/ToQString.h"

namespace tolm::app {

inline QString screenTitle(model::Screen screen) { return model::toQString(model::title(screen)); }

inline QString screenSubtitle(model::Screen screen) { return model::toQString(model::subtitle(screen)); }

}  // namespace tolm::app
