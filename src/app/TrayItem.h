#pragma once
// The tray icon ("internaldrive") with its menu, which follows the model
// live. Exists only where the desktop has a tray. Main thread only.

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include "app/TrayMenu.h"

namespace tolm::app {

class TrayItem : public QObject {
public:
    TrayItem(model::AppModel& app, TrayHandlers handlers, QObject* parent = nullptr);

    QMenu& menu() { return m_menu; }
    QSystemTrayIcon& icon() { return m_icon; }

private:
    void scheduleRebuild();

    model::AppModel& m_app;
    TrayHandlers m_handlers;
    QMenu m_menu;
    QSystemTrayIcon m_icon;
    bool m_rebuildPending = false;
};

}  // namespace tolm::app
