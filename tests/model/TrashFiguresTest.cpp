/*
 * These tests cover TrashFigures, which measures and empties the Trash through two functions
 * handed to its constructor: one returns a services::TrashMeasure and the other a
 * services::TrashEmptying. It reports what it learns through properties and Qt signals. Each test
 * supplies its own lambdas, calls refresh() or empty(), and then waits on the event loop for the
 * outcome. The lambdas share std::atomic counters with the test body, which reads them while the
 * work is still outstanding. The private setters are reached through TrashFiguresTestAccess, so
 * each property's change signal can be counted on its own.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "ModelTestSupport.h"
#include "model/TrashFigures.h"
#include "support/ModelTestAccess.h"

using tolm::model::TrashFiguresTestAccess;

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;

namespace {

class TrashFiguresTest : public FreshDataHome {};

TEST_F(TrashFiguresTest, ASetterTellsOnlyWhenTheValueDiffers) {
    // Both functions return default results. The "same" cases below depend on the figures starting
    // at bytes 0, accessible true, and loading and emptying false.
    TrashFigures figures({[](const std::vector<std::string>&) { return services::TrashMeasure{}; },
                          [](const std::vector<std::string>&) { return services::TrashEmptying{}; },
                          {}});
    struct Case {
        const char* name;
        std::function<void()> assign;
        // This is a pointer to a member signal, so one loop can spy on a different property in
        // each case.
        void (TrashFigures::*signal)();
        // A case expects 0 notices when the assigned value equals the current one, and 1 when it
        // differs.
        int notices;
    };
    const Case cases[] = {
        {"bytes same", [&] { TrashFiguresTestAccess::setBytes(figures, 0); }, &TrashFigures::bytesChanged, 0},
        {"bytes other", [&] { TrashFiguresTestAccess::setBytes(figures, 5); }, &TrashFigures::bytesChanged, 1},
        {"accessible same", [&] { TrashFiguresTestAccess::setAccessible(figures, true); },
         &TrashFigures::accessibleChanged, 0},
        {"accessible other", [&] { TrashFiguresTestAccess::setAccessible(figures, false); },
         &TrashFigures::accessibleChanged, 1},
        {"loading same", [&] { TrashFiguresTestAccess::setLoading(figures, false); }, &TrashFigures::loadingChanged, 0},
        {"emptying same", [&] { TrashFiguresTestAccess::setEmptying(figures, false); }, &TrashFigures::emptyingChanged,
         0},
    };
    for (const Case& c : cases) {
        // A new spy for each case counts only that case's assignment. The cases run in order:
        // "bytes other" leaves bytes at 5 and "accessible other" leaves accessible false, and no
        // later case reads either value.
        QSignalSpy spy(&figures, c.signal);
        c.assign();
        EXPECT_EQ(spy.count(), c.notices) << c.name;
    }
}

TEST_F(TrashFiguresTest, EmptyingMeasuresAfterwardsAndTellsOnce) {
    // The measurement starts at 700, so the first figure is known. The emptying lambda then sets
    // it to 0, so any measurement taken after the emptying reads 0.
    std::atomic<qint64> bytes{700};
    std::atomic<int> emptied{0};
    TrashFigures figures({[&](const std::vector<std::string>&) {
                              return services::TrashMeasure{bytes.load(), false};
                          },
                          [&](const std::vector<std::string>&) {
                              // This counts the emptying runs, so the test can show that the
                              // second empty() call started nothing.
                              ++emptied;
                              bytes = 0;
                              // The first two fields are read back later through lastEmptying() as
                              // removed 4 and stayed 1.
                              return services::TrashEmptying{4, 1, false};
                          },
                          {}});
    figures.refresh();
    EXPECT_TRUE(figures.loading());  // nothing known yet
    ASSERT_TRUE(QTest::qWaitFor([&] { return figures.bytes() == 700; }, 10'000));
    EXPECT_FALSE(figures.loading());

    QSignalSpy done(&figures, &TrashFigures::emptied);
    figures.empty();
    // This call comes while the first emptying is still running.
    figures.empty();  // ignored: one runs
    EXPECT_TRUE(figures.emptying());
    ASSERT_TRUE(done.wait(10'000));
    EXPECT_EQ(emptied.load(), 1);
    // Bytes already reads 0 when emptied is emitted, so the measurement that follows the emptying
    // has landed before that signal.
    EXPECT_EQ(figures.bytes(), 0);
    EXPECT_FALSE(figures.emptying());
    EXPECT_TRUE(figures.accessible());
    // What the emptying did is kept for whichever screen started it.
    ASSERT_TRUE(figures.lastEmptying().has_value());
    EXPECT_EQ(figures.lastEmptying()->removed, 4);
    EXPECT_EQ(figures.lastEmptying()->stayed, 1);
}

// An emptying stopped by a quit is not followed by a measurement: nobody is
// left to show it, and a large Trash would keep the quit waiting.
TEST_F(TrashFiguresTest, NoMeasurementFollowsAStoppedEmptying) {
    std::atomic<int> measured{0};
    TrashFigures figures({[&](const std::vector<std::string>&) {
                              ++measured;
                              return services::TrashMeasure{};
                          },
                          [](const std::vector<std::string>&) {
                              // The fourth field is what lastEmptying() later reports as stopped.
                              return services::TrashEmptying{1, 2, false, true};
                          },
                          {}});
    QSignalSpy done(&figures, &TrashFigures::emptied);
    figures.empty();
    ASSERT_TRUE(done.wait(10'000));
    // The measuring lambda was never called after the stopped emptying.
    EXPECT_EQ(measured.load(), 0);
    ASSERT_TRUE(figures.lastEmptying().has_value());
    EXPECT_TRUE(figures.lastEmptying()->stopped);
}

// A measurement that could read only part of the Trash says its figure is
// short; the next full one is complete again.
TEST_F(TrashFiguresTest, AFigureThatMayBeShortIsMarked) {
    std::atomic<bool> complete{false};
    TrashFigures figures({[&](const std::vector<std::string>&) {
                              // The third field is the completeness flag, and the test switches it
                              // between the two refreshes.
                              return services::TrashMeasure{900, false, complete.load()};
                          },
                          [](const std::vector<std::string>&) { return services::TrashEmptying{}; },
                          {}});
    QSignalSpy changed(&figures, &TrashFigures::completeChanged);
    figures.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return figures.bytes() == 900; }, 10'000));
    EXPECT_FALSE(figures.complete());
    // There is exactly one notice, because the first short figure differs from the completeness
    // value the figures started with.
    EXPECT_EQ(changed.count(), 1);

    complete = true;
    figures.refresh();
    // The same byte count measured in full turns complete back on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return figures.complete(); }, 10'000));
    EXPECT_EQ(figures.bytes(), 900);
}

}  // namespace
