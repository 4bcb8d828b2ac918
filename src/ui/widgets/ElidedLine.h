#pragma once
// One line of text painted in a box at a baseline, shortened with an ellipsis
// when it does not fit: the text lines of the list delegates. Main thread only.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace tolm::ui {

// `align` is Qt::AlignLeft or Qt::AlignRight within `box`; `elide` says which
// end is shortened.
void drawElidedLine(QPainter& painter, const QRectF& box, double baseline, const QString& text, const QFont& font,
                    const QColor& color, Qt::Alignment align, Qt::TextElideMode elide);

}  // namespace tolm::ui
