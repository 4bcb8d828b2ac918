#pragma once
// Focus rings show only for focus that came from the keyboard (Tab or
// Shift+Tab); a click that gives a control focus draws no ring, and a click
// on a control that shows one takes it away. Nor does a control that was
// handed the focus because the one holding it was hidden (Qt gives it the
// reason of a Tab press, though no key was pressed). A widget
// calls followKeyboardFocus(this) once, in its constructor, and asks
// showsKeyboardFocus(this) when it paints. Main thread only.

#include <QColor>

class QWidget;

namespace tolm::ui {

struct TolmTheme;

// Watches widget's focus changes from now on (an event filter owned by it).
void followKeyboardFocus(QWidget* widget);

// Whether widget has focus and that focus came from the keyboard.
bool showsKeyboardFocus(const QWidget* widget);

// The width of a focus ring's line: two pixels, so a ring laid on a pixel
// edge covers two pixels whole and one laid on a pixel's middle one, and its
// colour reaches the screen undiluted. A line of a pixel and a half on a
// pixel edge covers none whole: its pixels blend into the ground and fall
// below 3:1 however deep its colour.
inline constexpr double kFocusRingWidth = 2.0;

// The colour of a focus ring drawn on the palette's grounds: the accent,
// deepened where its thin line would not stand out 3:1 as painted (the light
// palette's amber).
QColor focusRingColor(const TolmTheme& theme);

}  // namespace tolm::ui
