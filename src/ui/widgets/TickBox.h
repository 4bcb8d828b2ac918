#pragma once
// The tick box list rows paint for themselves: a rounded square outlined in
// soft ink, or filled with `onColor` and a checkmark when ticked; at half
// opacity when it can't be changed. Main thread only.

#include <QColor>
#include <QRect>

#include "ui/TolmTheme.h"

class QPainter;

namespace tolm::ui {

void paintTickBox(QPainter& painter, const QRect& box, bool ticked, const QColor& onColor, const TolmTheme& theme,
                  bool enabled = true);

}  // namespace tolm::ui
