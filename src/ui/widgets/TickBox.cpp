/*
 * Works out a ticked box's fill and paints the box: outlined in soft ink when unticked, filled
 * with the tickFill colour plus a checkmark in the button ink when ticked.
 */
#include "ui/widgets/TickBox.h"

#include <QPainter>

#include "ui/Contrast.h"
#include "ui/Symbols.h"

namespace tolm::ui {

QColor tickFill(const QColor& onColor, const TolmTheme& theme) {
    QColor fill = onColor;
    // readableOn runs once per ground in turn, each time starting from the previous result, so the
    // fill is adjusted against all four grounds in this order.
    for (const QColor& ground : {theme.ground, theme.groundHi, theme.surface, theme.surfaceHi}) {
        fill = readableOn(fill, ground, kOutlineContrast);
    }
    return fill;
}

void paintTickBox(QPainter& painter, const QRect& box, bool ticked, const QColor& onColor, const TolmTheme& theme,
                  bool enabled) {
    // Inset by half the pen so the outline lies inside the box.
    const QRectF square = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity is multiplied rather than set, so a painter that is already faded is halved again.
    if (!enabled) painter.setOpacity(painter.opacity() * 0.5);
    const QColor fill = tickFill(onColor, theme);
    painter.setPen(QPen(ticked ? fill : theme.inkSoft, 1.2));
    painter.setBrush(ticked ? fill : Qt::transparent);
    painter.drawRoundedRect(square, 4, 4);
    if (ticked) Symbols::draw(painter, square, "checkmark", amberButtonInk(), 13);
    painter.restore();
}

}  // namespace tolm::ui
