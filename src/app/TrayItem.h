#pragma once
// The tray icon (the application's mark, which holds the "internaldrive"
// symbol) with its menu, which follows the model live. A click on the icon
// shows the main window and brings it forward, as "Open Tolm" does; the menu
// opens on the context click. Exists only where the desktop has a tray.
// Main thread only.

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include "app/TrayMenu.h"
#include "ui/TolmTheme.h"

namespace tolm::app {

class TrayItem : public QObject {
public:
    TrayItem(model::AppModel& app, TrayHandlers handlers, QObject* parent = nullptr);

    QMenu& menu() { return m_menu; }
    // The menu's palette: the main window's (the menu has no window to take
    // it from).
    void setTheme(const ui::TolmTheme& theme);
    QSystemTrayIcon& icon() { return m_icon; }

    // The icon was activated for `reason`: a click (Trigger) brings Tolm to
    // the front; other activations do nothing here.
    void activate(QSystemTrayIcon::ActivationReason reason);

private:
    void scheduleRebuild();

    model::AppModel& m_app;
    TrayHandlers m_handlers;
    QMenu m_menu;
    QSystemTrayIcon m_icon;
    bool m_rebuildPending = false;
};

}  // namespace tolm::app
