#pragma once
// Waits for the background work of the model objects under test to settle,
// so a test can check that something did not happen without waiting by the
// clock: no model::BackgroundJobs job is running or has a result still to
// deliver, and every call already queued for the main thread has been
// served. Spins the main thread's event loop; main thread only.

#include <QDeadlineTimer>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include "model/BackgroundJobs.h"

namespace tolm::test {

// Generous: a loaded machine running the sanitizer build. Reaching it fails
// the test rather than letting it pass unchecked.
inline constexpr int kBackgroundIdleTimeoutMs = 60'000;

inline int remainingMs(const QDeadlineTimer& deadline) { return static_cast<int>(deadline.remainingTime()); }

// Serves every call queued for the main thread so far; false on timeout.
inline bool serveQueuedCalls(const QDeadlineTimer& deadline) {
    // Twice: a turn of the loop serves the queued calls before the window
    // system's events, and those may queue calls of their own.
    for (int turn = 0; turn < 2; ++turn) {
        QObject marker;
        bool served = false;
        QMetaObject::invokeMethod(
            &marker, [&served] { served = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&served] { return served; }, remainingMs(deadline))) return false;
    }
    return true;
}

// Serves every call queued for the main thread so far while background work
// may still run (a job a test holds at a gate); false on timeout. Use as
// ASSERT_TRUE(test::serveQueuedCallsNow()).
inline bool serveQueuedCallsNow(int timeoutMs = kBackgroundIdleTimeoutMs) {
    return serveQueuedCalls(QDeadlineTimer(timeoutMs));
}

// Use as ASSERT_TRUE(test::waitForBackgroundIdle()).
inline ::testing::AssertionResult waitForBackgroundIdle(int timeoutMs = kBackgroundIdleTimeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // A delivered result may start the next job: settle until a pass over
    // the queue leaves nothing in flight.
    do {
        if (!QTest::qWaitFor([] { return model::BackgroundJobs::inFlight() == 0; }, remainingMs(deadline)) ||
            !serveQueuedCalls(deadline)) {
            return ::testing::AssertionFailure() << model::BackgroundJobs::inFlight()
                                                 << " background job(s) still in flight after " << timeoutMs << " ms";
        }
    } while (model::BackgroundJobs::inFlight() != 0);
    return ::testing::AssertionSuccess();
}

}  // namespace tolm::test
