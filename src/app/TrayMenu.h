#pragma once
// The tray item's menu, rebuilt from the model: the free space, "Open Tolm",
// the survey command or the running byte count, the quick clean-up once a
// survey found safe items, and "Quit Tolm". Main thread only.

#include <QString>

#include <functional>

class QMenu;

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

struct TrayHandlers {
    // Shows the main window again and brings every window forward.
    std::function<void()> bringToFront;
    std::function<void()> quit;
    // Tells the user something from the tray (a title and a few lines).
    std::function<void(const QString& title, const QString& text)> notify;
};

// Clears `menu` and fills it for the model's current state. Text lines are
// disabled actions. The free space is read afresh when the model holds no
// volume figures.
void fillTrayMenu(QMenu& menu, model::AppModel& app, const TrayHandlers& handlers);

}  // namespace tolm::app
