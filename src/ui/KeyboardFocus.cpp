#include "ui/KeyboardFocus.h"

#include "ui/Contrast.h"
#include "ui/TolmTheme.h"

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

    // The application's one watcher, made on first use.
    static FocusHandOver& instance() {
        static QPointer<FocusHandOver> watcher;
        if (!watcher) {
            watcher = new FocusHandOver(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(watcher);
        }
        return *watcher;
    }

    // Whether the focus arriving now left a widget that was hidden.
    bool leftAHiddenWidget() const { return m_leftHidden; }

    // Runs before the receiver's own filters: a widget's FocusIn filter
    // reads the answer for the change under way.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FocusOut:
                // The style is sent the widgets' focus events too. A widget
                // losing the focus because it hides is already hidden here.
                if (watched->isWidgetType()) m_leftHidden = !static_cast<QWidget*>(watched)->isVisible();
                break;
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
                // A hand-over happens within one change, with no input between.
                m_leftHidden = false;
                break;
            default: break;
        }
        return false;
    }

private:
    bool m_leftHidden = false;  // the last widget to lose the focus was hidden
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

QColor focusRingColor(const TolmTheme& theme) {
    // A ring's edges blend into the ground, and the sidebar's ground is not
    // quite the page's: its colour aims at text's contrast, so its pixels
    // stand out 3:1 wherever it is drawn.
    return readableText(theme.accent, theme, kTextContrast);
}

}  // namespace tolm::ui
