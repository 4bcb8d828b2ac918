#pragma once
// The main window: at least 960 × 620, titled "Tolm", holding the root view
// and the menus. While the application has a tray item, closing the window
// only hides it. Main thread only.

#include <QMainWindow>

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

class RootView;
class SystemColorScheme;
struct CommandHandlers;

class MainWindow : public QMainWindow {
public:
    MainWindow(model::AppModel& app, SystemColorScheme& systemScheme,
               const CommandHandlers& commands, QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }

    void setHidesOnClose(bool hides) { m_hidesOnClose = hides; }
    bool hidesOnClose() const { return m_hidesOnClose; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RootView* m_root;
    bool m_hidesOnClose = false;
};

}  // namespace tolm::app
