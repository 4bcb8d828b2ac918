#include "model/BackgroundJobs.h"

#include <QObject>
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "support/BackgroundIdle.h"

namespace tolm::model {
namespace {

// A job counts as in flight from run() until its result was delivered, and
// waiting for idle returns only once it was.
TEST(BackgroundJobs, AJobIsInFlightUntilItsResultWasDelivered) {
    ASSERT_TRUE(test::waitForBackgroundIdle());
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    QObject context;
    BackgroundJobs jobs(&context);
    int delivered = 0;
    jobs.run(
        [gate] {
            gate.wait();
            return 7;
        },
        [&](int value) { delivered = value; });
    EXPECT_EQ(BackgroundJobs::inFlight(), 1);
    release.set_value();
    ASSERT_TRUE(test::waitForBackgroundIdle());
    EXPECT_EQ(delivered, 7);
    EXPECT_EQ(BackgroundJobs::inFlight(), 0);
    EXPECT_EQ(jobs.running(), 0u);
}

// A result that reaches nothing counts as done with: dropped by joinAll(),
// or with its context object before the main thread served it.
TEST(BackgroundJobs, ADroppedResultLeavesNothingInFlight) {
    ASSERT_TRUE(test::waitForBackgroundIdle());
    bool delivered = false;
    {
        QObject context;
        BackgroundJobs jobs(&context);
        jobs.run([] {}, [&] { delivered = true; });
        jobs.joinAll();
        EXPECT_EQ(BackgroundJobs::inFlight(), 1) << "the dropped result is still queued";
        ASSERT_TRUE(test::waitForBackgroundIdle());
    }
    {
        auto context = std::make_unique<QObject>();
        auto jobs = std::make_unique<BackgroundJobs>(context.get());
        jobs->run([] {}, [&] { delivered = true; });
        jobs.reset();  // joined: the result is queued for the context
        context.reset();
        EXPECT_EQ(BackgroundJobs::inFlight(), 0);
    }
    EXPECT_FALSE(delivered);
}

// A result that starts the next job: idle means the whole chain is done.
TEST(BackgroundJobs, IdleWaitsForTheJobsADeliveredResultStarts) {
    QObject context;
    BackgroundJobs jobs(&context);
    int steps = 0;
    jobs.run([] {},
             [&] {
                 ++steps;
                 jobs.run([] {}, [&] { ++steps; });
             });
    ASSERT_TRUE(test::waitForBackgroundIdle());
    EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace tolm::model
