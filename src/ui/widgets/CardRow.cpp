#include "ui/widgets/CardRow.h"

#include <QPainter>

#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/widgets/Surfaces.h"

namespace tolm::ui {

void paintCardRow(QPainter& painter, const QRectF& row, const TolmTheme& theme, double radius, bool focusRing) {
    paintCard(painter, row, theme, radius);
    if (!focusRing) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(focusRingColor(theme), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRect(row.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75));
    painter.restore();
}

}  // namespace tolm::ui
