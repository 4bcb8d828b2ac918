#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHideEvent>
#include <QMenuBar>
#include <QShowEvent>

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

void MainWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // A window the window system hid (minimised) keeps its sheets: the
    // window manager shows them with it.
    if (event->spontaneous()) return;
    // A sheet is a window of its own, which hiding its window leaves on
    // screen.
    for (QDialog* sheet : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (!sheet->isVisible()) continue;
        sheet->hide();
        m_hiddenSheets.emplace_back(sheet);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;
    std::vector<QPointer<QWidget>> sheets;
    sheets.swap(m_hiddenSheets);
    for (const QPointer<QWidget>& sheet : sheets) {
        if (sheet) sheet->show();
    }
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
