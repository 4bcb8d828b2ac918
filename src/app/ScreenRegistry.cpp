/*
 * Holds one table that maps each main-window screen to its view factory, its sidebar-narrowing
 * flag and its placeholder text. The table is a function-local static, so it is built on the first
 * call to screenRegistry() and shared by every later call. screenEntry finds a screen's row by a
 * linear search over that table.
 */
#include "app/ScreenRegistry.h"

#include "app/WindowContents.h"
#include "screens/manage/AppsScreen.h"
#include "screens/manage/DuplicatesScreen.h"
#include "screens/manage/PrivacyScreen.h"
#include "screens/reclaim/ReclaimScreen.h"
#include "screens/survey/SurveyScreens.h"
#include "screens/system/HealthScreen.h"
#include "screens/system/SystemScreen.h"
#include "screens/system/ToolsScreen.h"
#include "screens/system/TuneScreen.h"

namespace tolm::app {
namespace {

using model::Screen;

// The settings form fills the detail column, as in the Settings window.
QWidget* makeSettingsScreen(model::AppModel& app) { return makeSettingsContent(app); }

}  // namespace

// The array's size is tied to kAllScreens, so adding a screen without changing this declaration
// does not compile; the rows themselves are listed in kAllScreens order.
const std::array<ScreenEntry, model::kAllScreens.size()>& screenRegistry() {
    // screen, view factory, narrows the sidebar, placeholder while not built
    static const std::array<ScreenEntry, model::kAllScreens.size()> table = {{
        {Screen::survey, screens::makeOverviewScreen, false, "The Overview is not built yet."},
        {Screen::reclaim, screens::makeReclaimScreen, true, "Reclaim is not built yet."},
        {Screen::privacy, screens::makePrivacyScreen, false, "Privacy is not built yet."},
        {Screen::tune, screens::makeTuneScreen, false, "Tune is not built yet."},
        {Screen::apps, screens::makeAppsScreen, false, "Apps is not built yet."},
        {Screen::clutter, screens::makeClutterScreen, false, "Clutter is not built yet."},
        {Screen::duplicates, screens::makeDuplicatesScreen, false, "Duplicates is not built yet."},
        {Screen::lens, screens::makeLensScreen, true, "Lens is not built yet."},
        {Screen::health, screens::makeHealthScreen, false, "Health is not built yet."},
        {Screen::system, screens::makeSystemScreen, false, "System is not built yet."},
        {Screen::tools, screens::makeToolsScreen, false, "Tools is not built yet."},
        {Screen::settings, makeSettingsScreen, false, "Settings is not built yet."},
    }};
    return table;
}

// With twelve rows, a linear search costs no more than a map would.
const ScreenEntry& screenEntry(Screen screen) {
    for (const ScreenEntry& entry : screenRegistry()) {
        if (entry.screen == screen) return entry;
    }
    // A screen with no row in the table gets the first row, the Overview row, instead of an error.
    return screenRegistry().front();
}

}  // namespace tolm::app
