#include "app/TolmApp.h"
#include "model/AppSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/AppCommands.h"
#include "app/AppWindows.h"
#include "app/FirstFrame.h"
#include "app/MainWindow.h"
#include "app/QuitSignals.h"
#include "app/RootView.h"
#include "app/TrayItem.h"
#include "ui/AppMark.h"
#include "ui/HelpLink.h"
#include "ui/SystemColorScheme.h"
#include "ui/TolmStyle.h"

namespace tolm::app {

TolmApp::TolmApp() : TolmApp(Options{}) {}

TolmApp::TolmApp(Options options)
    : m_model(std::make_unique<model::AppModel>()),
      m_systemScheme(std::make_unique<ui::SystemColorScheme>()),
      m_windows(std::make_unique<AppWindows>(*m_model)) {
    // Slim scroll bars, and menus and tooltips in their window's palette.
    ui::installStyle();
    // The desktop matches our windows to tolm.desktop by this name; every
    // window, the task switcher and the tray menu show the mark (drawn at
    // eight sizes once the main window's first frame is out: see run()).
    QGuiApplication::setDesktopFileName(QStringLiteral("tolm"));
    model::AppModel* model = m_model.get();
    CommandHandlers commands;
    commands.runSurvey = [model] { model->startScan(); };
    commands.openSettings = [this] { m_windows->open(AppWindows::Id::settings); };
    commands.quit = [this] { quit(); };
    commands.go = [model](model::Screen screen) {
        if (model->selection() != screen) model->setSelection(screen);
    };
    commands.openHelp = [this] { m_windows->open(AppWindows::Id::help); };
    commands.openAbout = [this] { m_windows->open(AppWindows::Id::about); };
    ui::setHelpOpener([this](model::Screen topic) { m_windows->openHelp(topic); });
    m_mainWindow = std::make_unique<MainWindow>(*m_model, *m_systemScheme, commands);
    m_windows->setMainWindow(m_mainWindow.get());
    // About, Help, Settings and the tray menu wear the main window's palette,
    // and change with it: a light About beside a dark main window looks like
    // another program.
    followMainWindow();
    connect(&m_model->settings(), &model::AppSettings::appearanceChanged, this, &TolmApp::followMainWindow);
    connect(m_systemScheme.get(), &ui::SystemColorScheme::changed, this, &TolmApp::followMainWindow);
    // Whether the desktop has a tray is asked once the first frame is out
    // (see run()): the question goes to the session bus and the X server, and
    // the first frame does not show the tray.
    if (options.tray) setUpTray(*options.tray);
    connect(qApp, &QCoreApplication::aboutToQuit, m_model.get(), [model] { model->cancelScan(); });
    m_quitSignals = std::make_unique<QuitSignals>([this] { quit(); });
    qApp->installEventFilter(this);
}

TolmApp::~TolmApp() {
    qApp->removeEventFilter(this);
    ui::setHelpOpener({});
    // Views hold references to the model: they go first.
    m_quitSignals.reset();
    m_tray.reset();
    m_mainWindow.reset();
    m_windows.reset();
    m_model.reset();
}

int TolmApp::run() {
    // The desktop's colour scheme was asked for while the window was built;
    // the first frame needs the answer.
    m_systemScheme->settle();
    m_mainWindow->show();
    afterFirstFrame(m_mainWindow.get(), [this] {
        QApplication::setWindowIcon(ui::appIcon());
        if (!m_trayDecided) setUpTray(QSystemTrayIcon::isSystemTrayAvailable());
    });
    const int code = QApplication::exec();
    // Quitting closes every window, and with no tray the last one closing
    // asks for a quit once more. That request would end the next event loop
    // of this process (a dialog's, another run's) the moment it starts.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    return code;
}

void TolmApp::setUpTray(bool tray) {
    m_trayDecided = true;
    if (tray) {
        // No notify of our own: the tray item tells the user through its icon.
        m_tray = std::make_unique<TrayItem>(
            *m_model,
            TrayHandlers{.bringToFront = [this] { bringToFront(); }, .quit = [this] { quit(); }, .notify = {}});
        m_tray->setTheme(m_mainWindow->rootView()->theme());
    }
    // With a tray the application lives on with every window closed.
    m_mainWindow->setHidesOnClose(tray);
    QApplication::setQuitOnLastWindowClosed(!tray);
}

void TolmApp::followMainWindow() {
    const ui::TolmTheme theme = m_mainWindow->rootView()->theme();
    m_windows->setTheme(theme);
    if (m_tray) m_tray->setTheme(theme);
}

void TolmApp::bringToFront() {
    if (!m_mainWindow->isVisible()) m_mainWindow->show();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == m_mainWindow.get() || !window->isVisible() || !window->isWindow()) continue;
        if (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog) continue;
        window->raise();
        window->activateWindow();
    }
    m_mainWindow->showNormal();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

bool TolmApp::eventFilter(QObject* watched, QEvent* event) {
    // A window-modal sheet blocks its window, and the menus' shortcuts live on
    // that window, so a Ctrl+Q typed into a sheet arrives here as a plain key
    // press (when a shortcut takes the key, no key press is sent at all).
    if (event->type() == QEvent::KeyPress &&
        QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == quitShortcut()) {
        quit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TolmApp::quit() {
    m_model->cancelScan();
    // Leave the event loop at once. QCoreApplication::quit() first asks every
    // window to close and gives up when one refuses: with a tray the main
    // window refuses (it hides instead), and whether the tray icon's own
    // window had been closed before that depends on the order Qt keeps its
    // windows in, so a quit would only hide the window half of the time.
    QCoreApplication::exit(0);
}

}  // namespace tolm::app
