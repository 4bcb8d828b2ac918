#pragma once
// Fonts by pixel size: the system font and its monospaced face, at the
// weights the views name (light 300, regular 400, medium 500, semibold 600,
// bold 700). Sizes are device-independent pixels, rounded to whole pixels,
// never below 1. Main thread only (needs a QGuiApplication).

#include <QFont>

namespace tolm::ui {

QFont uiFont(double pixelSize, QFont::Weight weight = QFont::Normal);

// The system font's monospaced face, for figures that change while watched.
QFont monoFont(double pixelSize, QFont::Weight weight = QFont::Normal);

}  // namespace tolm::ui
