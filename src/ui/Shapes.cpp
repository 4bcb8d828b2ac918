#include "ui/Shapes.h"

#include <QPainter>

#include <algorithm>

namespace tolm::ui {
namespace {

// Control points of one smoothed corner, in units of the radius, measured from
// the corner along the two edges (first along the top edge, then down).
constexpr double kEdge = 1.52866483;

}  // namespace

QPainterPath continuousRect(const QRectF& rect, double radius) {
    QPainterPath path;
    if (rect.isEmpty()) return path;
    const double shorter = std::min(rect.width(), rect.height());
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    if (radius * kEdge >= shorter / 2) {
        // Not enough straight edge for the smoothing: fall back to a plain
        // rounded shape (a capsule when the radius reaches half the side).
        const double r = std::min(radius, shorter / 2);
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const double r = radius;
    // One corner, walked clockwise: (x, y) in units of the radius, x back along
    // the edge that arrives at the corner, y along the edge that leaves it.
    auto corner = [&](QPointF c, QPointF back, QPointF out) {
        auto at = [&](double x, double y) { return c + r * (x * back + y * out); };
        path.lineTo(at(kEdge, 0));
        path.cubicTo(at(1.08849323, 0), at(0.86840689, 0), at(0.66993427, 0.06549600));
        path.lineTo(at(0.63149399, 0.07491100));
        path.cubicTo(at(0.37282392, 0.16905899), at(0.16906013, 0.37282401), at(0.07491176, 0.63149399));
        path.cubicTo(at(0, 0.86840701), at(0, 1.08849299), at(0, kEdge));
    };
    path.moveTo(rect.left() + kEdge * r, rect.top());
    corner(rect.topRight(), {-1, 0}, {0, 1});
    corner(rect.bottomRight(), {0, -1}, {-1, 0});
    corner(rect.bottomLeft(), {1, 0}, {0, -1});
    corner(rect.topLeft(), {0, 1}, {1, 0});
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width) {
    const double half = width / 2;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawPath(continuousRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half)));
    painter.restore();
}

void strokeCapsuleInside(QPainter& painter, const QRectF& rect, const QColor& color, double width) {
    const double half = width / 2;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawPath(capsule(rect.adjusted(half, half, -half, -half)));
    painter.restore();
}

}  // namespace tolm::ui
