/*
 * On each paint, fills the whole widget with the current theme's surface colour.
 */
#include "ui/widgets/Pane.h"

#include <QPainter>

#include "ui/WindowTheme.h"

namespace tolm::ui {

Pane::Pane(QWidget* parent) : QWidget(parent) {}

void Pane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), themeOf(this).surface);
}

}  // namespace tolm::ui
