#pragma once
// One row of a card list (the largest files, the applications, the duplicate
// sets) as the list's delegate paints it: a card of `radius`, and the
// keyboard focus ring inside its edge when `focusRing` is set. A row's action
// button is drawn by CapsuleButton::paintFace, as the button draws itself.
// Main thread only.

#include <QRectF>

#include "ui/TolmTheme.h"

class QPainter;

namespace tolm::ui {

void paintCardRow(QPainter& painter, const QRectF& row, const TolmTheme& theme, double radius, bool focusRing);

}  // namespace tolm::ui
