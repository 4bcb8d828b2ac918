/*
 * Adds the File, Go and Help menus to a menu bar. Every item goes through addCommand, which wires
 * it to one handler from CommandHandlers. The Go menu's items come from goScreens, and each item
 * records its screen as action data.
 */
#include "app/AppCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/ScreenText.h"

namespace tolm::app {
namespace {

// The shortcut is set only when it is not empty, with application context so it fires from any of
// the application's windows. The handler is copied into the slot and called only when it is set,
// so an empty handler leaves the item inert. The menu is the connection's context, so the
// connection ends with the menu.
QAction* addCommand(QMenu* menu, const QString& text, const QKeySequence& shortcut,
                    const std::function<void()>& handler) {
    QAction* action = menu->addAction(text);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    QObject::connect(action, &QAction::triggered, menu, [handler] {
        if (handler) handler();
    });
    return action;
}

}  // namespace

QKeySequence quitShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Q); }

std::vector<model::Screen> goScreens() {
    std::vector<model::Screen> screens;
    for (model::Screen screen : model::kAllScreens) {
        if (screen != model::Screen::settings) screens.push_back(screen);
    }
    return screens;
}

void installCommands(QMenuBar& bar, const CommandHandlers& handlers) {
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    addCommand(file, QStringLiteral("Run Survey"), QKeySequence(Qt::CTRL | Qt::Key_R), handlers.runSurvey);
    addCommand(file, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), handlers.openSettings);
    file->addSeparator();
    QAction* quit = addCommand(file, QStringLiteral("Quit Tolm"), quitShortcut(), handlers.quit);
    // By this role, Qt may move the item into the application menu on platforms that have one.
    quit->setMenuRole(QAction::QuitRole);

    QMenu* go = bar.addMenu(QStringLiteral("&Go"));
    go->setObjectName(QStringLiteral("goMenu"));
    const std::vector<model::Screen> screens = goScreens();
    for (size_t i = 0; i < screens.size(); ++i) {
        const model::Screen screen = screens[i];
        // The first nine take Ctrl plus their position as a digit.
        const QKeySequence shortcut = i < 9 ? QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(i))) : QKeySequence();
        QAction* action = addCommand(go, screenTitle(screen), shortcut, [handlers, screen] {
            if (handlers.go) handlers.go(screen);
        });
        // Records which screen the item leads to, as an int.
        action->setData(static_cast<int>(screen));
    }

    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    addCommand(help, QStringLiteral("Tolm Help"), QKeySequence(Qt::Key_F1), handlers.openHelp);
    QAction* about = addCommand(help, QStringLiteral("About Tolm"), QKeySequence(), handlers.openAbout);
    about->setMenuRole(QAction::AboutRole);
}

}  // namespace tolm::app
