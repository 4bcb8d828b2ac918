// Quitting while a survey runs leaves the event loop with 0 and, once the
// application object is gone, no thread it started is left running; Ctrl+Q
// quits from every window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <csignal>

#include <unistd.h>

#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TolmApp.h"
#include "app/TrayItem.h"
#include "app/WelcomeView.h"
#include "support/TempTree.h"

using namespace tolm::app;
using tolm::model::AppModel;

namespace {

// Threads of this process, without Qt's own pool (painting uses it for image
// conversions; its threads come and go on their own).
int threadCount() {
    QThreadPool::globalInstance()->waitForDone();
    int count = 0;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() != "Thread (pooled)") ++count;
    }
    return count;
}

QAction* menuAction(QMenuBar* bar, const QString& text) {
    for (QAction* menu : bar->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == text) return action;
        }
    }
    return nullptr;
}

// Whether an event loop started after a run has quit runs until it is told
// to end: a quit must end its own run and leave nothing for the next loop of
// the process (a dialog's, another run's).
bool nextEventLoopRunsToItsEnd() {
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer::singleShot(50, &loop, [&loop] { loop.exit(7); });
    return loop.exec() == 7;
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
        bool signal;
    };
    for (const Way way : {Way{"menu bar", false, false}, Way{"tray menu", true, false}, Way{"SIGTERM", false, true}}) {
        auto app = std::make_unique<TolmApp>(TolmApp::Options{way.tray});
        app->model().setScanRoots({tree.path()});
        app->mainWindow().show();
        bool scanningAtQuit = false;
        QTimer::singleShot(0, app.get(), [&] {
            app->model().startScan();
            scanningAtQuit = app->model().scanPhase() == AppModel::ScanPhase::scanning;
            if (way.signal) {
                ::raise(SIGTERM);
            } else if (way.tray) {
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
        EXPECT_TRUE(nextEventLoopRunsToItsEnd()) << way.name;
        // Every thread of ours is joined by now; a helper thread Qt itself
        // ends on quit may still be on its way out on a loaded machine.
        QTest::qWaitFor([&] { return threadCount() == before; }, 2000);
        EXPECT_EQ(threadCount(), before) << way.name;
    }
}

// Ctrl+Q quits from the welcome sheet (which blocks the main window and its
// menus) and from a secondary window, as typed by the user.
TEST(Quit, CtrlQQuitsFromTheWelcomeSheetAndFromASecondaryWindow) {
    QSettings(QStringLiteral("Tolm"), QStringLiteral("Tolm")).remove(QStringLiteral("tolm.didOnboard"));
    for (const char* where : {"welcome sheet", "Help window"}) {
        TolmApp app(TolmApp::Options{false});
        const bool sheet = std::string_view(where) == "welcome sheet";
        if (!sheet) app.mainWindow().rootView()->setLaunchCheck({});
        bool typed = false;
        QTimer keyboard;
        keyboard.setInterval(20);
        QObject::connect(&keyboard, &QTimer::timeout, [&] {
            if (sheet) {
                // The launch check opens the welcome pages once the window shows.
                QWidget* modal = QApplication::activeModalWidget();
                if (modal == nullptr || modal->findChild<tolm::app::WelcomeView*>() == nullptr) return;
            } else {
                app.windows().open(AppWindows::Id::help);
                if (QApplication::activeWindow() != app.windows().window(AppWindows::Id::help)) return;
            }
            keyboard.stop();
            // Under load the sheet can be up before any window is active:
            // the key then goes to the sheet itself, as a person's would.
            QWidget* target = QApplication::focusWidget();
            if (target == nullptr) target = QApplication::activeWindow();
            if (target == nullptr) target = QApplication::activeModalWidget();
            ASSERT_NE(target, nullptr) << where;
            QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
            typed = true;
        });
        keyboard.start();
        // Ends a run the key did not end.
        QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(2); });
        EXPECT_EQ(app.run(), 0) << where;
        EXPECT_TRUE(typed) << where;
        EXPECT_TRUE(nextEventLoopRunsToItsEnd()) << where;
        if (!sheet) continue;
        // Quitting is not finishing the welcome pages.
        EXPECT_FALSE(QSettings(QStringLiteral("Tolm"), QStringLiteral("Tolm")).value("tolm.didOnboard").toBool());
    }
}

namespace {

// Whether the process has a handler of its own for SIGTERM yet.
bool catchesTerm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1;
        }
    }
    return false;
}

}  // namespace

TEST(Quit, TheRealBinaryEndsWithZeroOnSigterm) {
    const QString binary = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/tolm");
    ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
    tolm::test::TempTree home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = QString::fromStdString(home.path());
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess tolm;
    tolm.setProcessEnvironment(env);
    tolm.start(binary, {});
    ASSERT_TRUE(tolm.waitForStarted());
    for (int i = 0; i < 300 && !catchesTerm(tolm.processId()); ++i) QTest::qWait(50);
    ASSERT_TRUE(catchesTerm(tolm.processId()));
    tolm.terminate();
    ASSERT_TRUE(tolm.waitForFinished(30000));
    EXPECT_EQ(tolm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tolm.exitCode(), 0);
}

TEST(Quit, TheRealBinaryEndsWithZeroOnASigtermWhileItStarts) {
    const QString binary = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/tolm");
    ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
    tolm::test::TempTree home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = QString::fromStdString(home.path());
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess tolm;
    tolm.setProcessEnvironment(env);
    tolm.start(binary, {});
    ASSERT_TRUE(tolm.waitForStarted());
    // The handler is the first thing main installs: the signal goes at the
    // first moment it is there, while the application is still being made.
    bool caught = false;
    for (int i = 0; i < 20'000 && !(caught = catchesTerm(tolm.processId())); ++i) ::usleep(200);
    ASSERT_TRUE(caught);
    tolm.terminate();
    ASSERT_TRUE(tolm.waitForFinished(30000));
    EXPECT_EQ(tolm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tolm.exitCode(), 0);
}
