/*
 * Opens a content view in a fixed-size, window-modal dialog that takes the window's palette and
 * deletes itself when closed.
 */
#include "app/Sheet.h"

#include <QDialog>
#include <QVBoxLayout>

#include "ui/WindowTheme.h"

namespace tolm::app {

QDialog* openSheet(QWidget* window, QWidget* content, QSize size) {
    auto* dialog = new QDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFixedSize(size);
    dialog->setPalette(ui::qtPalette(ui::themeOf(window)));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // open() returns at once, so the caller gets the dialog while it is showing.
    dialog->open();
    return dialog;
}

}  // namespace tolm::app
