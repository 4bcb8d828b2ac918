#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QMenuBar>

#include "app/AppCommands.h"
#include "app/RootView.h"

namespace tolm::app {

MainWindow::MainWindow(model::AppModel& app, ui::SystemColorScheme& systemScheme, const CommandHandlers& commands,
                       QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tolm"));
    setMinimumSize(960, 620);
    resize(1180, 760);
    m_root = new RootView(app, systemScheme, this);
    setCentralWidget(m_root);
    installCommands(*menuBar(), commands);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_hidesOnClose) {
        hide();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace tolm::app
