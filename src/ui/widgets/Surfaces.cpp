/*
 * Paints the page ground and the card surface, both as free functions for widgets that paint
 * themselves and through Panel and Ground. Those two widgets call the functions with their whole
 * rect and the theme read from the widget at paint time.
 */
#include "ui/widgets/Surfaces.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

void paintGround(QPainter& painter, const QRectF& area, const TolmTheme& theme) {
    QLinearGradient ground(area.topLeft(), area.bottomLeft());
    ground.setColorAt(0, theme.groundHi);
    ground.setColorAt(1, theme.ground);
    painter.fillRect(area, ground);
}

void paintCard(QPainter& painter, const QRectF& box, const TolmTheme& theme, double radius) {
    // save and restore keep the antialiasing hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRect(box, radius), theme.surface);
    strokeInside(painter, box, radius, theme.hairline);
    painter.restore();
}

Panel::Panel(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), themeOf(this), m_radius);
}

Ground::Ground(QWidget* parent) : QWidget(parent) {}

void Ground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGround(painter, QRectF(rect()), themeOf(this));
}

}  // namespace tolm::ui
