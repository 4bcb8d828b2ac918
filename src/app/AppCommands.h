#pragma once
// The main window's menus: File ("Run Survey", "Settings…", "Quit Tolm"), Go
// (one item per screen but Settings, Ctrl+1 … Ctrl+9 on the first nine) and
// Help ("Tolm Help", "About Tolm"). No edit or new-window items. The
// shortcuts work from every window of the application, as a global menu bar's
// would. Main thread only.

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

#include "model/Screen.h"

class QAction;
class QMenuBar;

namespace tolm::app {

struct CommandHandlers {
    std::function<void()> runSurvey;
    std::function<void()> openSettings;
    std::function<void()> quit;
    // Called with the chosen screen; the handler writes it only when it differs.
    std::function<void(model::Screen)> go;
    std::function<void()> openHelp;
    std::function<void()> openAbout;
};

// "Quit Tolm": Ctrl+Q.
QKeySequence quitShortcut();

// Every screen but settings, in declaration order.
std::vector<model::Screen> goScreens();

// Adds the three menus to `bar`.
void installCommands(QMenuBar& bar, const CommandHandlers& handlers);

}  // namespace tolm::app
