#pragma once
// How many helper threads Qt's painting may wake. Qt's raster engine cuts
// every fill of about a hundred rows or more (a turning ring, a glow, a
// window-wide background) into pieces, hands them to the global thread pool
// and blocks the painting thread until all are done. A frame then waits for
// the slowest of up to one helper per processor; on a busy desktop each of
// them first waits for a processor of its own, and a helper left idle for
// 30 seconds is ended and made again by the next survey's first frames.
// One helper that lives as long as the application makes it one wake-up.
//
// Thread: the main thread, once QApplication exists and before the first
// paint.

namespace tolm::ui {

void keepOnePaintHelperThread();

}  // namespace tolm::ui
