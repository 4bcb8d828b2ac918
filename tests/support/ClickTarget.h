#pragma once
// Whether a click at a widget's centre reaches it: the widget is shown, laid
// out, and nothing lies over it there. A test waits for this before it
// clicks, instead of waiting a while after a screen changed.
// Main thread. Header-only.

#include <QWidget>

namespace tolm::test {

inline bool clickReaches(const QWidget* widget) {
    if (widget == nullptr || !widget->isVisible() || widget->size().isEmpty()) return false;
    const QWidget* top = widget->window();
    const QWidget* hit = top->childAt(widget->mapTo(top, widget->rect().center()));
    return hit == widget || widget->isAncestorOf(hit);
}

}  // namespace tolm::test
