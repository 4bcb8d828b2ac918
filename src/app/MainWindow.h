#pragma once
// The main window: at least 960 × 620, titled "Tolm", holding the root view
// and the menus. While the application has a tray item, closing the window
// only hides it. Its open sheets go with it: hidden with the window, shown
// again with it (a clean-up's sheet runs on meanwhile, and shows what it
// did when the window comes back). Main thread only.

#include <QMainWindow>
#include <QPointer>

#include <vector>

namespace tolm::ui {
class SystemColorScheme;
}

namespace tolm::model {
class AppModel;
}

namespace tolm::app {

class RootView;
struct CommandHandlers;

class MainWindow : public QMainWindow {
public:
    MainWindow(model::AppModel& app, ui::SystemColorScheme& systemScheme, const CommandHandlers& commands,
               QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }

    void setHidesOnClose(bool hides) { m_hidesOnClose = hides; }
    bool hidesOnClose() const { return m_hidesOnClose; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    RootView* m_root;
    bool m_hidesOnClose = false;
    // The sheets hidden with the window, to show again with it.
    std::vector<QPointer<QWidget>> m_hiddenSheets;
};

}  // namespace tolm::app
