#pragma once
// Every main-window screen in one table, in sidebar order: how its view is
// made, whether the sidebar narrows for it, and what its placeholder says
// while the screen is not built. The root view, the screen views and the
// journey tests read this table and nothing else.
//
// A screen is its own files plus its row. Each screen's factory is declared
// in a header of its own (screens/<subsystem>/<Name>Screen.h) and returns
// nullptr until the screen is built; the row never changes when the screen
// gets built, only the factory's body does. Main thread only.

#include <array>

#include "model/Screen.h"

class QWidget;

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

// A new, parentless view of the screen reading and driving `app`; nullptr
// while the screen has no view of its own.
using ViewFactory = QWidget* (*)(model::AppModel& app);

struct ScreenEntry {
    model::Screen screen;
    ViewFactory makeView;
    bool narrowsSidebar;      // the screen needs the width: the sidebar collapses
    const char* placeholder;  // shown under the title while makeView gives nothing
};

// One row per screen, in model::kAllScreens order.
const std::array<ScreenEntry, model::kAllScreens.size()>& screenRegistry();

// The row of `screen`.
const ScreenEntry& screenEntry(model::Screen screen);

}  // namespace tolm::app
