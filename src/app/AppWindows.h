#pragma once
// The About, Help and Settings windows: at most one of each. Opening one that
// is already open brings it forward; after the user closes one, the next
// opening builds it anew (so About reads the device afresh). Each window
// wears the palette it is given (the application gives the main window's) and
// closes on Escape and Ctrl+W. About takes the size of its content, Settings
// is always 460 x 360 (its form scrolls when taller); Help opens at 760 x 520.
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>

#include "model/Screen.h"
#include "ui/TolmTheme.h"

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

class AppWindows : public QObject {
public:
    enum class Id { about, help, settings };
    // The Settings window's fixed frame.
    static constexpr QSize kSettingsSize{460, 360};

    explicit AppWindows(model::AppModel& app, QObject* parent = nullptr);
    ~AppWindows() override;

    // Shows the window, building it first when it is not open; raises and
    // activates it either way. Returns the window.
    QWidget* open(Id id);
    // Opens the Help window on the topic of `screen`.
    QWidget* openHelp(model::Screen screen);
    // The open window, or null.
    QWidget* window(Id id) const;

    // The palette of every secondary window, now and for those built later.
    void setTheme(const ui::TolmTheme& theme);
    // The main window: Help opens centred over it while it shows.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

private:
    QWidget* build(Id id);

    model::AppModel& m_app;
    ui::TolmTheme m_theme = ui::TolmTheme::dark();
    std::array<QPointer<QWidget>, 3> m_windows;
    QPointer<QWidget> m_mainWindow;
};

// "About Tolm", "Tolm Help", "Tolm Settings".
QString windowTitle(AppWindows::Id id);

}  // namespace tolm::app
