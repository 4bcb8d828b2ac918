#include "ui/TickMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace tolm::ui {
namespace {

// On the row: a right click (or the platform's own context-menu event). On
// the box, which holds the focus: the Menu key, which not every platform
// turns into a context-menu event by itself.
class TickMenuFilter final : public QObject {
public:
    TickMenuFilter(QWidget* row, QCheckBox* tick) : QObject(row), m_row(row), m_tick(tick) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu) {
            const auto* ask = static_cast<QContextMenuEvent*>(event);
            const QPoint at = ask->reason() == QContextMenuEvent::Mouse ? ask->globalPos() : keyAnchor();
            openTickMenu(m_row, m_tick, at);
            return true;
        }
        if (watched == m_tick && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Where the platform also sends a context-menu event, that came
            // first and its menu now takes the keys.
            if (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier &&
                QApplication::activePopupWidget() == nullptr) {
                openTickMenu(m_row, m_tick, keyAnchor());
                return true;
            }
        }
        return false;
    }

private:
    // Below the box, as a menu asked for from the keyboard opens under what has the focus.
    QPoint keyAnchor() const { return m_tick->mapToGlobal(QPoint(0, m_tick->height())); }

    QWidget* m_row;
    QCheckBox* m_tick;
};

}  // namespace

void installTickMenu(QWidget* row, QCheckBox* tick) {
    auto* filter = new TickMenuFilter(row, tick);
    row->installEventFilter(filter);
    tick->installEventFilter(filter);
}

QMenu* openTickMenu(QWidget* row, QCheckBox* tick, QPoint globalPos) {
    auto* menu = new QMenu(row);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* toggle = menu->addAction(tick->isChecked() ? QStringLiteral("Deselect") : QStringLiteral("Select"));
    toggle->setEnabled(tick->isEnabled());
    QObject::connect(toggle, &QAction::triggered, row, [box = QPointer<QCheckBox>(tick)] {
        if (box && box->isEnabled()) box->click();
    });
    menu->popup(globalPos);
    return menu;
}

}  // namespace tolm::ui
