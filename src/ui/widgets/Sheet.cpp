#include "ui/widgets/Sheet.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/WindowTheme.h"
#include "ui/widgets/Surfaces.h"

namespace tolm::ui {

Sheet::Sheet(QWidget* parent) : QDialog(parent ? parent->window() : nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // A dialog's title bar without the minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (parentWidget()) {
        setPalette(qtPalette(themeOf(parentWidget())));
        // The window manager may place the window only after the sheet
        // opened (the welcome pages open as the window first shows): the
        // sheet stays centred on it as it moves or grows.
        parentWidget()->installEventFilter(this);
    }
}

bool Sheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && isVisible()) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show: centreOnWindow(); break;
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Sheet::setContent(QWidget* content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

void Sheet::setDefaultButton(QAbstractButton* button) { m_default = button; }

void Sheet::open() {
    // Palettes do not flow into dialogs; the window's may have changed since
    // the sheet was made.
    if (parentWidget()) setPalette(qtPalette(themeOf(parentWidget())));
    QDialog::open();
    centreOnWindow();
}

void Sheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGround(painter, QRectF(rect()), themeOf(this));
}

void Sheet::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        if (m_default && m_default->isEnabled() && m_default->isVisible()) m_default->click();
        event->accept();
        return;
    }
    // Ctrl+W closes a sheet as it closes a window, the way Escape does.
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_W)) {
        reject();
        event->accept();
        return;
    }
    // Escape rejects.
    QDialog::keyPressEvent(event);
}

void Sheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnWindow();
}

void Sheet::centreOnWindow() {
    const QWidget* window = parentWidget();
    if (window == nullptr || !window->isVisible()) return;
    const QRect frame = window->frameGeometry();
    QRect mine = frameGeometry();
    mine.moveCenter(frame.center());
    move(mine.topLeft());
}

Sheet* openSheet(QWidget* window, QWidget* content, QSize size) {
    auto* sheet = new Sheet(window);
    sheet->setFixedSize(size);
    sheet->setContent(content);
    sheet->open();
    return sheet;
}

}  // namespace tolm::ui
