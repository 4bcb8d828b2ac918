/*
 * Elides, aligns and paints one line of text, leaving the painter's font and pen changed.
 */
#include "ui/widgets/ElidedLine.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tolm::ui {

void drawElidedLine(QPainter& painter, const QRectF& box, double baseline, const QString& text, const QFont& font,
                    const QColor& color, Qt::Alignment align, Qt::TextElideMode elide) {
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, elide, box.width());
    const double width = metrics.horizontalAdvance(shown);
    // Right alignment uses the elided text's own advance, so 40 px of text in a box ending at 200
    // starts at 160; any other alignment starts at the box's left.
    const double x = align & Qt::AlignRight ? box.right() - width : box.left();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(x, baseline), shown);
}

}  // namespace tolm::ui
