/*
 * Fills its fixed square with its colour as a rounded square or a circle.
 */
#include "ui/widgets/LegendKey.h"

#include <QPainter>

#include "ui/Shapes.h"

namespace tolm::ui {

LegendKey::LegendKey(const QColor& color, int side, Shape shape, QWidget* parent)
    : QWidget(parent), m_color(color), m_shape(shape) {
    setFixedSize(side, side);
}

void LegendKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Squares fill a path with 2 px corners and return; every other shape is drawn as an ellipse
    // with no outline.
    if (m_shape == Shape::square) {
        painter.fillPath(continuousRect(rect(), 2), m_color);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()));
}

}  // namespace tolm::ui
