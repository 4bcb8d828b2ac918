#pragma once
// The running application: the one AppModel, the main window, the About,
// Help and Settings windows, the menus' actions and, where the desktop has a
// tray, the tray item. Needs a QApplication. Destroying it closes every window
// first and then the model, which cancels the survey and joins every thread
// the model started. Main thread only.

#include <QObject>

#include <memory>

#include "model/AppModel.h"

namespace tolm::ui {
class SystemColorScheme;
}

namespace tolm::app {

class AppWindows;
class MainWindow;
class QuitSignals;
class TrayItem;

class TolmApp : public QObject {
public:
    struct Options {
        // Whether to put an item in the tray; defaults to whether one exists.
        std::optional<bool> tray;
    };

    TolmApp();
    explicit TolmApp(Options options);
    ~TolmApp() override;

    model::AppModel& model() { return *m_model; }
    MainWindow& mainWindow() { return *m_mainWindow; }
    AppWindows& windows() { return *m_windows; }
    ui::SystemColorScheme& systemScheme() { return *m_systemScheme; }
    // Null without a tray. Unless Options::tray says, whether there is one
    // is decided once the main window's first frame is out.
    TrayItem* tray() { return m_tray.get(); }

    // Shows the main window, runs the event loop until a quit, returns its code.
    int run();

    // "Open Tolm": shows the main window if it was closed, then raises and
    // activates every open window, the main window last.
    void bringToFront();
    // "Quit Tolm" (and SIGTERM, SIGINT, SIGHUP while this object exists):
    // cancels a running survey and leaves the event loop. Ctrl+Q reaches it
    // from every window, also while a sheet blocks the main window.
    void quit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpTray(bool tray);
    void followMainWindow();

    bool m_trayDecided = false;
    std::unique_ptr<model::AppModel> m_model;
    std::unique_ptr<ui::SystemColorScheme> m_systemScheme;
    std::unique_ptr<AppWindows> m_windows;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<TrayItem> m_tray;
    std::unique_ptr<QuitSignals> m_quitSignals;
};

}  // namespace tolm::app
