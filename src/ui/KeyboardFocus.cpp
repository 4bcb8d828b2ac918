#include "ui/KeyboardFocus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace tolm::ui {
namespace {

constexpr const char* kFromKeyboard = "tolmFocusFromKeyboard";

// Watches every focus change of the application, for one question: did the
// focus move because the widget that had it was hidden? Qt then hands it to
// the next Tab stop with the reason of a Tab press, though no key was
// pressed (a click led to another screen, a button the pointer had focused
// went away); Qt's own styles draw no focus frame then either.
class FocusHandOver final : public QObject {
public:
    using QObject::QObject;

    static FocusHandOver& instance() {
        static FocusHandOver* watcher = [] {
            auto* created = new FocusHandOver(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(created);
            return created;
        }();
        return *watcher;
    }

    // Whether the focus arriving now left a widget that was hidden.
    bool leftAHiddenWidget() const { return m_leftHidden; }

    // Runs before the receiver's own filters: a widget's FocusIn filter
    // reads the answer for the change under way.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The style is sent the widgets' focus events too.
        if (!watched->isWidgetType()) return false;
        if (event->type() == QEvent::FocusOut) {
            m_left = static_cast<QWidget*>(watched);
        } else if (event->type() == QEvent::FocusIn) {
            m_leftHidden = m_left && !m_left->isVisible();
            m_left = nullptr;
        }
        return false;
    }

private:
    QPointer<QWidget> m_left;  // the last widget that lost the focus
    bool m_leftHidden = false;
};

// Runs before the widget's own focus handlers, so the first paint after a
// focus change already knows where the focus came from.
class KeyboardFocusFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool tab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
            watched->setProperty(kFromKeyboard, tab && !FocusHandOver::instance().leftAHiddenWidget());
        } else if (event->type() == QEvent::FocusOut) {
            watched->setProperty(kFromKeyboard, false);
        } else if (event->type() == QEvent::MouseButtonPress && watched->property(kFromKeyboard).toBool()) {
            // A click on a control the keyboard had reached (or that the
            // window handed the focus as it opened) moves on to the pointer:
            // the ring goes.
            watched->setProperty(kFromKeyboard, false);
            if (auto* widget = qobject_cast<QWidget*>(watched)) widget->update();
        }
        return false;
    }
};

}  // namespace

void followKeyboardFocus(QWidget* widget) {
    FocusHandOver::instance();
    widget->installEventFilter(new KeyboardFocusFilter(widget));
}

bool showsKeyboardFocus(const QWidget* widget) {
    return widget->hasFocus() && widget->property(kFromKeyboard).toBool();
}

}  // namespace tolm::ui
