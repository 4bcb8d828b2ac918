// Quitting while a survey runs leaves the event loop with 0 and, once the
// application object is gone, no thread it started is left running.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/MainWindow.h"
#include "app/TolmApp.h"
#include "app/TrayItem.h"
#include "support/TempTree.h"

using namespace tolm::app;
using tolm::model::AppModel;

namespace {

int threadCount() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).count()); }

QAction* menuAction(QMenuBar* bar, const QString& text) {
    for (QAction* menu : bar->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == text) return action;
        }
    }
    return nullptr;
}

// A tree big enough that the survey is still running when the quit arrives.
void fill(const tolm::test::TempTree& tree) {
    for (int d = 0; d < 40; ++d) {
        for (int f = 0; f < 50; ++f) {
            tree.file("d" + std::to_string(d) + "/f" + std::to_string(f), 0);
        }
    }
}

}  // namespace

TEST(Quit, QuitTolmDuringASurveyExitsCleanlyAndJoinsEveryThread) {
    tolm::test::TempTree tree;
    fill(tree);
    // Qt starts helper threads of its own on first use; let them appear first.
    { TolmApp warmUp(TolmApp::Options{false}); }
    const int before = threadCount();

    struct Way {
        const char* name;
        bool tray;
    };
    for (const Way way : {Way{"menu bar", false}, Way{"tray menu", true}}) {
        auto app = std::make_unique<TolmApp>(TolmApp::Options{way.tray});
        app->model().setScanRoots({tree.path()});
        app->mainWindow().show();
        bool scanningAtQuit = false;
        QTimer::singleShot(0, app.get(), [&] {
            app->model().startScan();
            scanningAtQuit = app->model().scanPhase() == AppModel::ScanPhase::scanning;
            if (way.tray) {
                QAction* quit = nullptr;
                for (QAction* a : app->tray()->menu().actions()) {
                    if (a->text() == "Quit Tolm") quit = a;
                }
                ASSERT_NE(quit, nullptr);
                quit->trigger();
            } else {
                menuAction(app->mainWindow().menuBar(), "Quit Tolm")->trigger();
            }
        });
        EXPECT_EQ(app->run(), 0) << way.name;
        EXPECT_TRUE(scanningAtQuit) << way.name;
        app.reset();
        EXPECT_EQ(threadCount(), before) << way.name;
    }
}
