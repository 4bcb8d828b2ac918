/*
 * Opens a themed popup frame next to an anchor widget and paints its ground with a hairline
 * border. Each open call copies the anchor's theme, sizes the frame to its content at the fixed
 * width, then moves and shows it.
 */
#include "ui/widgets/Popover.h"

#include <QPainter>

#include "ui/WindowTheme.h"
#include "ui/widgets/Surfaces.h"

namespace tolm::ui {

Popover::Popover(int width, QWidget* parent) : QFrame(parent, Qt::Popup) { setFixedWidth(width); }

void Popover::openBelow(QWidget* anchor, int gap) {
    applyTheme(this, themeOf(anchor));
    // Sizing comes before the move because openAbove needs the final height() to place the bottom
    // edge gap pixels above the anchor.
    adjustSize();
    const QPoint centre = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() + gap));
    move(centre.x() - width() / 2, centre.y());
    show();
}

void Popover::openAbove(QWidget* anchor, int leftOfCentre, int gap) {
    applyTheme(this, themeOf(anchor));
    adjustSize();
    const QPoint centre = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    move(centre.x() - leftOfCentre, centre.y() - height() - gap);
    show();
}

void Popover::paintEvent(QPaintEvent*) {
    const TolmTheme theme = themeOf(this);
    QPainter painter(this);
    paintGround(painter, QRectF(rect()), theme);
    painter.setPen(QPen(theme.hairline, 1));
    // The half-pixel inset puts the 1 px line on whole pixels inside the frame.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace tolm::ui
