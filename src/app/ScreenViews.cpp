#include "app/ScreenViews.h"

#include "app/ScreenText.h"
#include "app/WindowContents.h"
#include "screens/survey/ClutterView.h"
#include "screens/system/HealthView.h"
#include "screens/system/TuneView.h"
#include "screens/survey/MapView.h"
#include "screens/survey/SurveyView.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/EmptyState.h"

namespace tolm::app {

QWidget* makeScreenView(model::Screen screen, model::AppModel& app) {
    using model::Screen;
    switch (screen) {
        // One line per screen with a view of its own, for example:
        // case Screen::lens: return new screens::MapView(app);
        case Screen::clutter: return new screens::ClutterView(app);
        case Screen::survey: return new screens::SurveyView(app);
        case Screen::lens: return new screens::MapView(app);
        case Screen::health: return new screens::HealthView(app);
        case Screen::tune: return new screens::TuneView(app);
        case Screen::settings:
            // The same form as the Settings window, filling the detail column.
            if (QWidget* form = makeSettingsContent(app)) return form;
            break;
        default:
            break;
    }
    auto* placeholder = new ui::EmptyState(screenTitle(screen), std::string(model::symbol(screen)),
                                           QStringLiteral("This screen is not built yet."));
    placeholder->setSymbolColor(ui::tint(screen));
    return placeholder;
}

}  // namespace tolm::app
