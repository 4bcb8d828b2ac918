#pragma once
// Serves what a change left queued for the window's thread: posted events
// (layout requests, deferred deletes), timers already due (a view's
// zero-interval rebuild) and what those queue in turn, over a few turns of
// the event loop. For a grab or a geometry read right after a resize, a
// palette change or a model change, in place of waiting a while: it counts
// turns, not time, so a loaded machine changes nothing.
// Main thread. Header-only.

#include <QCoreApplication>
#include <QEvent>

namespace tolm::test {

inline void settle(int turns = 4) {
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace tolm::test
