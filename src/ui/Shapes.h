#pragma once
// The shapes every component draws with: rounded rectangles with continuous
// (smoothed) corners, capsules, and 1-pixel outlines kept inside the edge.
// Pure geometry and painting; main thread for the painting.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace tolm::ui {

// A rounded rectangle whose corners ease into the straight edges (the curve
// starts about 1.53 × radius from each corner). The radius shrinks to fit small
// rectangles; a radius of half the shorter side or more gives a capsule.
QPainterPath continuousRect(const QRectF& rect, double radius);

// Rounded ends along the longer side.
QPainterPath capsule(const QRectF& rect);

// Strokes `width` pixels wholly inside the shape's edge: the outline's path is
// the rectangle inset by half the width with the radius reduced to match.
void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width = 1.0);

// The same for a capsule.
void strokeCapsuleInside(QPainter& painter, const QRectF& rect, const QColor& color, double width = 1.0);

}  // namespace tolm::ui
