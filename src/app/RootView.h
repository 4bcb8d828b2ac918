#pragma once
// The content of the main window: the sidebar, a divider and the detail
// column (top bar, divider, the view of the selected screen). It builds the
// window's palette from AppModel::appearance ("system" follows the desktop),
// narrows the sidebar for the screens whose row asks for it, rebuilds the screen view on
// every change of the selection, and runs the launch check each time it is
// shown. Main thread only.

#include <QWidget>

#include <functional>
#include <optional>

#include "model/Screen.h"
#include "ui/TolmTheme.h"

namespace tolm::ui {
class SystemColorScheme;
}

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

class Sidebar;
class TopBar;

class RootView : public QWidget {
public:
    RootView(model::AppModel& app, ui::SystemColorScheme& systemScheme, QWidget* parent = nullptr);

    model::AppModel& app() const { return m_app; }

    // The palette of this window for the current appearance setting.
    ui::TolmTheme theme() const;
    // The scheme the window is forced to; none while it follows the desktop.
    std::optional<ui::TolmTheme::Scheme> preferredScheme() const;

    bool collapsed() const;
    void setCollapsed(bool collapsed, bool animated = true);
    std::optional<model::Screen> hoveredScreen() const;

    Sidebar* sidebar() const { return m_sidebar; }
    TopBar* topBar() const { return m_topBar; }
    // The view of the selected screen.
    QWidget* detailContent() const { return m_content; }

    // Replaces the launch check run each time the view is shown (launchCheck
    // by default); tests pass their own.
    void setLaunchCheck(std::function<void(RootView&)> check);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectionChanged();
    void showScreen(model::Screen screen);
    void applyWindowTheme();

    model::AppModel& m_app;
    ui::SystemColorScheme& m_systemScheme;
    Sidebar* m_sidebar = nullptr;
    TopBar* m_topBar = nullptr;
    QWidget* m_contentHost = nullptr;
    QWidget* m_content = nullptr;
    model::Screen m_shown = model::Screen::survey;
    std::function<void(RootView&)> m_launchCheck;
};

}  // namespace tolm::app
