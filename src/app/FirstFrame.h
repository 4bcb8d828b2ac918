#pragma once
// Runs a piece of start-up work once a window's first frame is out: what the
// first frame does not show (a sheet over the window, the window's icon) is
// made after it, so it does not hold the window back from the screen.

#include <functional>

class QWidget;

namespace tolm::app {

// Calls `work` on the main thread once the top-level window of `widget` has
// been exposed (and so painted) for the first time from now: queued after the
// exposure, so the frame is painted first. Nothing happens if the widget is
// destroyed first or has no native window yet.
void afterFirstFrame(QWidget* widget, std::function<void()> work);

}  // namespace tolm::app
