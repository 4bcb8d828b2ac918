#pragma once
// The icon of a menu bar's or tool bar's overflow button: a double chevron
// pointing the way the hidden items lie, drawn at whatever size is asked.
// The style hands it out instead of the stock bitmap, whose loading made the
// image reader open every image format plugin before the first frame.

#include <QColor>
#include <QIcon>

namespace tolm::ui {

QIcon overflowIcon(Qt::Orientation barOrientation, const QColor& ink);

}  // namespace tolm::ui
