#include "ui/KeyboardFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace tolm::ui {
namespace {

constexpr const char* kFromKeyboard = "tolmFocusFromKeyboard";

// Runs before the widget's own focus handlers, so the first paint after a
// focus change already knows where the focus came from.
class KeyboardFocusFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            watched->setProperty(kFromKeyboard, reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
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

void followKeyboardFocus(QWidget* widget) { widget->installEventFilter(new KeyboardFocusFilter(widget)); }

bool showsKeyboardFocus(const QWidget* widget) {
    return widget->hasFocus() && widget->property(kFromKeyboard).toBool();
}

}  // namespace tolm::ui
