#pragma once
// Carries the palette down the widget tree: a window root sets it, every
// widget inside the window (and inside the window's dialogs) reads it at paint
// time. A widget outside any themed window reads the dark palette.
// Main thread only.

#include <QPalette>

#include "ui/TolmTheme.h"

class QWidget;

namespace tolm::ui {

// The palette set on the widget's window, or on the nearest window above it
// (dialogs read their parent window's); the dark palette when none is set.
TolmTheme themeOf(const QWidget* widget);

// Sets the palette on `window` (a top-level widget, or any widget whose
// window() is meant), gives it and its child windows a matching QPalette so
// standard widgets follow, and repaints everything inside.
void applyTheme(QWidget* window, const TolmTheme& theme);

// A QPalette for standard widgets (Fusion style) drawn in the palette's colours.
QPalette qtPalette(const TolmTheme& theme);

}  // namespace tolm::ui
