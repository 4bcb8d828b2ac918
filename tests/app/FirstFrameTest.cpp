// Start-up work that the first frame does not show waits for that frame.

#include "app/FirstFrame.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TolmApp.h"
#include "support/BackgroundIdle.h"

using namespace tolm::app;

// The callback is registered after show() but must not run at once; it waits for the window's
// first exposure, and when it runs the window must already be exposed.
TEST(FirstFrame, WorkRunsOnceAfterTheWindowIsFirstExposed) {
    QWidget window;
    window.resize(300, 200);
    window.show();
    int runs = 0;
    bool exposedWhenRun = false;
    afterFirstFrame(&window, [&] {
        ++runs;
        exposedWhenRun = window.windowHandle()->isExposed();
    });
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_TRUE(exposedWhenRun);
    // Hiding and showing exposes the window again; waiting for that exposure and then for
    // background idle gives any second run its chance, so runs staying at 1 shows the work is
    // one-shot.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_EQ(runs, 1);
}

TEST(FirstFrame, NothingRunsForAWidgetGoneFirstOrNeverShown) {
    int runs = 0;
    {
        // The widget is shown and then destroyed at the end of this scope, before any frame is
        // drawn; its callback must never run.
        auto window = std::make_unique<QWidget>();
        window->show();
        afterFirstFrame(window.get(), [&] { ++runs; });
    }
    QWidget hidden;
    afterFirstFrame(&hidden, [&] { ++runs; });  // no native window yet
    // A null widget is accepted and simply never runs its work.
    afterFirstFrame(nullptr, [&] { ++runs; });
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_EQ(runs, 0);
}

TEST(FirstFrame, TheLaunchCheckWaitsForTheMainWindowsFirstFrame) {
    TolmApp app(TolmApp::Options{false});
    int runs = 0;
    bool exposedWhenRun = false;
    // The launch check is replaced by a recording lambda, so this test checks only when it is
    // called, not what a real launch check does.
    app.mainWindow().rootView()->setLaunchCheck([&](RootView& root) {
        ++runs;
        exposedWhenRun = root.window()->windowHandle()->isExposed();
    });
    app.mainWindow().show();
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_TRUE(exposedWhenRun);
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_EQ(runs, 1);
}
