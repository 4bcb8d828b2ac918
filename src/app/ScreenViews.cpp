#include "app/ScreenViews.h"

#include <array>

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

// The view factory column of the screen rows, in kAllScreens order. Taking
// the factory's address makes a row without a function (nullptr, 0) fail to
// compile; a null test in a static_assert would not do, since GCC does not
// fold a function's address compared with null under -fsanitize=null.
constexpr std::array<ViewFactory, model::kScreenCount> kViewFactories = {
#define TOLM_SCREEN(id, makeView, ...) &makeView,
#include "model/ScreenRows.def"
#undef TOLM_SCREEN
};

static_assert(kViewFactories.size() == model::kAllScreens.size(), "one view factory per screen");

}  // namespace

QWidget* makeScreenView(model::Screen screen, model::AppModel& app) {
    return kViewFactories[static_cast<size_t>(screen)](app);
}

}  // namespace tolm::app
