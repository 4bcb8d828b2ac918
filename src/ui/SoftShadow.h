#pragma once
// Glows and drop shadows without a blur effect per frame: discs are drawn as
// radial gradients that follow a Gaussian edge, any other shape as a blurred
// image built once per shape, size, blur and colour and then reused.
// A blur radius b spreads the edge like a Gaussian of sigma b / 2, reaching
// about 1.3 × b beyond the shape. Main thread only.

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace tolm::ui {

// How far a blur of `blurRadius` reaches beyond the shape's edge, in pixels.
double blurReach(double blurRadius);

// A disc of `radius` filled with `color`, its edge blurred by `blurRadius`.
void fillBlurredDisc(QPainter& painter, QPointF center, double radius, double blurRadius, const QColor& color);

// The shadow of `shape`: the shape filled with `color`, blurred by `blurRadius`
// and moved by `offset`. Built into a cached image on first use; the blur is
// taken in half-pixel steps so animated blurs share images.
void drawShadow(QPainter& painter, const QPainterPath& shape, double blurRadius, const QColor& color, QPointF offset);

}  // namespace tolm::ui
