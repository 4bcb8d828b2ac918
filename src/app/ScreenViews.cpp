#include "app/ScreenViews.h"

#include "app/EmptyScreenView.h"
#include "app/WindowContents.h"
#include "screens/survey/ClutterView.h"
#include "screens/survey/MapView.h"
#include "screens/survey/SurveyView.h"

namespace tolm::app {

QWidget* makeScreenView(model::Screen screen, model::AppModel& app) {
    using model::Screen;
    switch (screen) {
        // One line per screen with a view of its own, for example:
        // case Screen::lens: return new screens::MapView(app);
        case Screen::clutter: return new screens::ClutterView(app);
        case Screen::survey: return new screens::SurveyView(app);
        case Screen::lens: return new screens::MapView(app);
        case Screen::settings:
            // The same form as the Settings window, filling the detail column.
            if (QWidget* form = makeSettingsContent(app)) return form;
            break;
        default:
            break;
    }
    return new EmptyScreenView(screen);
}

}  // namespace tolm::app
