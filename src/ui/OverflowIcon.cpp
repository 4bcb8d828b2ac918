/*
 * Supplies the overflow button's icon through an icon engine that strokes two chevrons as vector
 * paths, so each requested size is drawn fresh instead of scaled. paint builds the shape around
 * the origin, then moves it to the rect's centre and turns it for vertical bars. pixmap renders
 * paint onto a transparent image. clone copies orientation and ink so the icon can be copied.
 */
#include "ui/OverflowIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tolm::ui {
namespace {

class OverflowIconEngine : public QIconEngine {
public:
    OverflowIconEngine(Qt::Orientation orientation, const QColor& ink) : m_orientation(orientation), m_ink(ink) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor ink = m_ink;
        // Disabled icons keep the ink's hue at 40% of its alpha.
        if (mode == QIcon::Disabled) ink.setAlphaF(ink.alphaF() * 0.4);
        // side is half the shorter edge: a 16×16 rect gives side 8, chevrons 4 wide and 8 tall
        // centred 2 px either side of the middle, and a pen of max(1, 8/6 ≈ 1.33).
        const qreal side = std::min(rect.width(), rect.height()) * 0.5;
        const QPointF centre = QRectF(rect).center();
        // Two chevrons side by side, pointing right; turned a quarter for a
        // vertical bar, whose hidden items lie below.
        QPainterPath path;
        for (const qreal shift : {-side / 4, side / 4}) {
            path.moveTo(shift - side / 4, -side / 2);
            path.lineTo(shift + side / 4, 0);
            path.lineTo(shift - side / 4, side / 2);
        }
        // save and restore leave the caller's transform, pen and brush as they were.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(centre);
        if (m_orientation == Qt::Vertical) painter->rotate(90);
        painter->setPen(QPen(ink, std::max(1.0, side / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return image;
    }

    QIconEngine* clone() const override { return new OverflowIconEngine(m_orientation, m_ink); }

private:
    Qt::Orientation m_orientation;
    QColor m_ink;
};

}  // namespace

QIcon overflowIcon(Qt::Orientation barOrientation, const QColor& ink) {
    return QIcon(new OverflowIconEngine(barOrientation, ink));
}

}  // namespace tolm::ui
