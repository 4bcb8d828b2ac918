/*
 * Sizes a thin strip along one axis and paints one 1 px line in it, inset by the margin on each
 * side.
 */
#include "ui/widgets/Divider.h"

#include <QPainter>

#include "ui/WindowTheme.h"

namespace tolm::ui {

Divider::Divider(Qt::Orientation orientation, int margin, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_margin(margin) {
    if (orientation == Qt::Horizontal) {
        // The line plus a margin on each side: a margin of 4 gives a 9 px strip with the line at y
        // = 4.
        setFixedHeight(1 + 2 * margin);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1 + 2 * margin);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect line = m_orientation == Qt::Horizontal ? QRect(m_margin, m_margin, width() - 2 * m_margin, 1)
                                                       : QRect(m_margin, m_margin, 1, height() - 2 * m_margin);
    painter.fillRect(line, themeOf(this).hairline);
}

}  // namespace tolm::ui
