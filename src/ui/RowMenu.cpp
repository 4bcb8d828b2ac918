/*
 * Attaches one filter object, parented to the view and known by an object name, to both the view
 * and its viewport. It turns right-clicks in the viewport, and Menu-key or keyboard context
 * requests on the view, into calls to the owner's open hook. It also tracks whether the view's
 * focus came from the keyboard. showsRowFocusRing finds the filter again by that name among the
 * view's direct children, so a delegate can read the flag while painting.
 */
#include "ui/RowMenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace tolm::ui {
namespace {

// The object name by which showsRowFocusRing looks the filter up.
const QString kName = QStringLiteral("tolmRowMenu");

class RowMenuFilter : public QObject {
public:
    // Parented to the view so it is deleted with it; the view and viewport are also kept as plain
    // addresses for comparison during teardown.
    RowMenuFilter(QAbstractItemView* view, RowMenuHooks hooks)
        : QObject(view),
          m_view(view),
          m_viewObject(view),
          m_viewportObject(view->viewport()),
          m_hooks(std::move(hooks)) {
        setObjectName(kName);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

    bool keyboardFocus() const { return m_keyboardFocus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // QWidget's destructor still sends the view events (focus, hide) when
        // its list-view part is gone: tell the two apart by address alone.
        const bool onView = watched == m_viewObject;
        const bool onViewport = watched == m_viewportObject;
        switch (event->type()) {
            case QEvent::FocusIn:
                if (onView) focusedBy(static_cast<QFocusEvent*>(event)->reason());
                break;
            case QEvent::MouseButtonPress:
                // Any press in the viewport, even on an empty spot, hides the ring until a key or
                // Tab brings it back.
                if (onViewport) setKeyboardFocus(false);
                break;
            case QEvent::KeyPress: {
                if (!onView) break;
                // Any key pressed in the view, arrows included, shows the ring.
                setKeyboardFocus(true);
                const auto* key = static_cast<QKeyEvent*>(event);
                // Where the platform also turns the key into a context-menu
                // event, that event came first and its menu now takes the keys.
                if (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier &&
                    QApplication::activePopupWidget() == nullptr) {
                    openFromKeyboard();
                    return true;
                }
                break;
            }
            case QEvent::ContextMenu: {
                const auto* ask = static_cast<QContextMenuEvent*>(event);
                // A mouse request on an empty spot is still consumed, so no other context menu
                // opens there.
                if (onViewport && ask->reason() == QContextMenuEvent::Mouse) {
                    const QModelIndex row = m_view->indexAt(ask->pos());
                    if (row.isValid() && m_hooks.open) {
                        m_view->setCurrentIndex(row);
                        m_hooks.open(row, ask->globalPos());
                    }
                    return true;
                }
                if (onView && ask->reason() != QContextMenuEvent::Mouse) {
                    openFromKeyboard();
                    return true;
                }
                break;
            }
            default: break;
        }
        return false;
    }

private:
    void focusedBy(Qt::FocusReason reason) {
        // Tab, Backtab and shortcuts count as keyboard and a click as pointer; any other reason
        // keeps the last state.
        switch (reason) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason: setKeyboardFocus(true); break;
            case Qt::MouseFocusReason: setKeyboardFocus(false); break;
            // Back from a menu or another window: as it was.
            default: break;
        }
    }

    void setKeyboardFocus(bool keyboard) {
        if (m_keyboardFocus == keyboard) return;
        m_keyboardFocus = keyboard;
        // Repaints the viewport so the current row's ring appears or vanishes at once.
        m_view->viewport()->update();
    }

    void openFromKeyboard() {
        QModelIndex row = m_view->currentIndex();
        // With no current row, the first row under the root becomes current, so the Menu key still
        // has a target in a freshly focused list.
        if (!row.isValid() && m_view->model() != nullptr && m_view->model()->rowCount(m_view->rootIndex()) > 0) {
            row = m_view->model()->index(0, 0, m_view->rootIndex());
            m_view->setCurrentIndex(row);
        }
        if (!row.isValid() || !m_hooks.open) return;
        // Scrolls first so the anchor, read from the row's visual position, lies inside the
        // viewport before it is mapped to global coordinates.
        m_view->scrollTo(row);
        const QPoint anchor =
            m_hooks.keyAnchor ? m_hooks.keyAnchor(row) : m_view->visualRect(row).bottomLeft() + QPoint(16, 0);
        m_hooks.open(row, m_view->viewport()->mapToGlobal(anchor));
    }

    QAbstractItemView* m_view;
    const QObject* m_viewObject;
    const QObject* m_viewportObject;
    RowMenuHooks m_hooks;
    bool m_keyboardFocus = false;
};

}  // namespace

void installRowMenu(QAbstractItemView* view, RowMenuHooks hooks) { new RowMenuFilter(view, std::move(hooks)); }

bool showsRowFocusRing(const QStyleOptionViewItem& option) {
    // False for rows without the focus state, options with no widget and views lacking the filter;
    // dynamic_cast rejects another child that carries the same name.
    if (!(option.state & QStyle::State_HasFocus)) return false;
    const QWidget* view = option.widget;
    if (view == nullptr) return false;
    const auto* filter =
        dynamic_cast<const RowMenuFilter*>(view->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    return filter != nullptr && filter->keyboardFocus();
}

}  // namespace tolm::ui
