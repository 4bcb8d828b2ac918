#pragma once
// The tick box list rows paint for themselves: a rounded square outlined in
// soft ink, or filled with `onColor` (as tickFill makes it) and a checkmark
// when ticked; at half opacity when it can't be changed. Main thread only.

#include <QColor>
#include <QRect>

#include "ui/TolmTheme.h"

class QPainter;

namespace tolm::ui {

// A ticked box's fill: `onColor` deepened (lifted, in the dark palette),
// keeping its hue, until it stands out at kOutlineContrast from every ground
// of `theme`, and so from any faint wash a ticked row lays over them.
QColor tickFill(const QColor& onColor, const TolmTheme& theme);

void paintTickBox(QPainter& painter, const QRect& box, bool ticked, const QColor& onColor, const TolmTheme& theme,
                  bool enabled = true);

}  // namespace tolm::ui
