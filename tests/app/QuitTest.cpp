// Quitting while a survey runs leaves the event loop with 0 and, once the
// application object is gone, no thread it started is left running; Ctrl+Q
// quits from every window; with a system tray, every quit ends the process.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "TraySession.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TolmApp.h"
#include "app/TrayItem.h"
#include "app/WelcomeView.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ListedItem.h"
#include "model/AppSettings.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/ModuleModels.h"
#include "support/FolderHold.h"
#include "support/ManyFiles.h"
#include "support/TempTree.h"

using namespace tolm::app;
using tolm::model::AppModel;

namespace {

// Names of this process's threads, without Qt's own pool (painting uses it
// for image conversions; its threads come and go on their own). A thread that
// has ended can stay listed for a moment after it was joined; its name then
// reads as "No such process", and it is left out.
QString threadNames() {
    QThreadPool::globalInstance()->waitForDone();
    QStringList names;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + task + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly)) continue;
        const QString name = QString::fromUtf8(comm.readAll().trimmed());
        if (comm.error() != QFileDevice::NoError) continue;
        if (name != QStringLiteral("Thread (pooled)")) names << name;
    }
    names.sort();
    return names.join(QStringLiteral(", "));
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
    // Told to end once it has served what is already waiting: a quit left
    // behind (a queued call, the signal pipe, the quit flag) ends it first.
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.exit(7); }, Qt::QueuedConnection);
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
    const QString before = threadNames();

    struct Way {
        const char* name;
        bool tray;
        bool signal;
    };
    for (const Way way : {Way{"menu bar", false, false}, Way{"tray menu", true, false}, Way{"SIGTERM", false, true}}) {
        auto app = std::make_unique<TolmApp>(TolmApp::Options{way.tray});
        app->model().settings().setScanRoots({tree.path()});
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
        const bool settled = QTest::qWaitFor([&] { return threadNames() == before; }, 2000);
        EXPECT_TRUE(settled) << way.name;
        EXPECT_EQ(threadNames().toStdString(), before.toStdString()) << way.name;
    }
}

namespace {

bool removalBegunIn(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(".tolm-removing-")) return true;
    }
    return false;
}

}  // namespace

// "Quit Tolm" while the review sheet's clean-up deletes a folder for good,
// held inside its second part: the application is gone well within a
// second, the removal begins no other part, and what is left of the folder
// is back under its own name.
TEST(Quit, QuittingDuringAPermanentCleanUpEndsAtOnceAndPutsTheFolderBack) {
    tolm::test::TempTree tree;
    const std::string site = tree.path("site");
    const std::string modules = site + "/node_modules";
    constexpr int kParts = 10;
    constexpr int kPartFiles = 20;
    for (int part = 0; part < kParts; ++part) {
        tolm::test::makeFiles(modules + "/quit-part" + std::to_string(part), kPartFiles, kPartFiles);
    }
    tolm::test::FolderHold hold("quit-part", 2);
    hold.arm();

    auto app = std::make_unique<TolmApp>(TolmApp::Options{false});
    app->mainWindow().rootView()->setLaunchCheck({});
    app->mainWindow().show();
    QElapsedTimer sinceQuit;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, app.get(), [&] {
        if (!hold.held()) return;
        look.stop();
        sinceQuit.start();
        menuAction(app->mainWindow().menuBar(), "Quit Tolm")->trigger();
    });
    QTimer::singleShot(0, app.get(), [&] {
        tolm::engine::Reclaimable item;
        item.id = item.path = modules;
        item.identity = tolm::engine::identityAt(modules);
        item.categoryID = "node_modules";
        app->model().modules().cleanup()->cleanupRun().clean({item}, true);
        look.start();
    });
    // Ends a run the quit did not end.
    QTimer::singleShot(60'000, app.get(), [] { QCoreApplication::exit(2); });
    EXPECT_EQ(app->run(), 0);
    app.reset();
    ASSERT_TRUE(sinceQuit.isValid());
    EXPECT_LT(sinceQuit.elapsed(), 5000);  // the hold proves where it stopped
    EXPECT_EQ(hold.entered(), 2) << "a part begun after the quit";
    EXPECT_FALSE(removalBegunIn(site));
    ASSERT_TRUE(std::filesystem::is_directory(modules));
    // The first part went; nothing of the part it stopped in did.
    EXPECT_EQ(tolm::test::filesBelow(modules), (kParts - 1) * kPartFiles);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return catchesTerm(tolm.processId()); }, 60'000));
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
    QElapsedTimer clock;
    clock.start();
    while (!(caught = catchesTerm(tolm.processId())) && clock.elapsed() < 60'000) ::usleep(200);
    ASSERT_TRUE(caught);
    tolm.terminate();
    ASSERT_TRUE(tolm.waitForFinished(30000));
    EXPECT_EQ(tolm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tolm.exitCode(), 0);
}

namespace {

enum class QuitWay { ctrlQ, trayMenu, fileMenu };

const char* nameOf(QuitWay way) {
    switch (way) {
        case QuitWay::ctrlQ: return "Ctrl+Q";
        case QuitWay::trayMenu: return "the tray menu's Quit Tolm";
        case QuitWay::fileMenu: return "File > Quit Tolm";
    }
    return "";
}

// Tolm's mapped windows that are neither the tray icon nor `except`.
std::vector<QString> otherWindows(const tolm::test::TraySession& session, const QString& icon, const QString& except) {
    std::vector<QString> others;
    for (const QString& id : session.visibleWindows(QStringLiteral("tolm"))) {
        if (id != icon && id != except) others.push_back(id);
    }
    return others;
}

}  // namespace

// With a system tray, closing the main window only hides it; a quit must
// still end the process, every time, from each place it is offered. The real
// binary under a real X server with a window manager and a tray, driven by
// key presses and clicks as a person's.
TEST(Quit, TheRealBinaryQuitsEveryTimeWithATrayPresent) {
    const QString binary = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/tolm");
    ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
    tolm::test::TraySession session;
    if (!session.available()) GTEST_SKIP() << session.whyNot().toStdString();

    tolm::test::TempTree home;
    // Past the welcome pages, so the menus are not behind a sheet.
    home.dir(".config/Tolm");
    {
        QFile settings(QString::fromStdString(home.path(".config/Tolm/Tolm.conf")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\ntolm.didOnboard=true\n");
    }
    QProcessEnvironment env = session.environment();
    const QString root = QString::fromStdString(home.path());
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    const auto xdotool = [&](const QStringList& arguments) {
        return session.run(QStringLiteral("xdotool"), arguments);
    };
    // Asks again until `ready` holds, for at most a minute.
    const auto waitFor = [](const std::function<bool()>& ready) {
        QElapsedTimer clock;
        clock.start();
        while (!ready()) {
            if (clock.elapsed() > 60'000) return false;
            QThread::msleep(20);
        }
        return true;
    };

    // One run of each way: a start of the sanitized binary takes seconds on
    // a loaded machine. A quit lost now and then shows over the runs of the
    // suite; bench/quit-time.py makes many runs and times them.
    constexpr int kRuns = 1;
    for (const QuitWay way : {QuitWay::ctrlQ, QuitWay::trayMenu, QuitWay::fileMenu}) {
        std::vector<qint64> exitTimes;
        for (int run = 0; run < kRuns; ++run) {
            const std::string where = std::string(nameOf(way)) + ", run " + std::to_string(run + 1);
            QProcess tolm;
            tolm.setProcessEnvironment(env);
            tolm.setStandardOutputFile(QProcess::nullDevice());
            tolm.setStandardErrorFile(QProcess::nullDevice());
            tolm.start(binary, {});
            ASSERT_TRUE(tolm.waitForStarted()) << where;
            // Up once the main window is mapped and the tray holds the icon.
            QString icon;
            QString window;
            const bool up = waitFor([&] {
                if (icon.isEmpty()) icon = session.trayIcon(QStringLiteral("Tolm"));
                const std::vector<QString> windows = otherWindows(session, icon, {});
                if (windows.size() == 1) window = windows.front();
                return !icon.isEmpty() && !window.isEmpty();
            });
            if (!up) tolm.kill();
            ASSERT_TRUE(up) << where << ": no main window or no tray icon";

            QStringList lastInput;
            if (way == QuitWay::trayMenu) {
                xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("8"),
                         QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("3")});
            } else {
                xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
                if (way == QuitWay::fileMenu) xdotool({QStringLiteral("key"), QStringLiteral("alt+f")});
            }
            if (way == QuitWay::ctrlQ) {
                lastInput = {QStringLiteral("key"), QStringLiteral("ctrl+q")};
            } else {
                // The menu is open once its window shows. "Quit Tolm" is its
                // last entry: a click near its bottom edge (the keys go to the
                // focused window, not to a tray icon's menu).
                QString menu;
                QSize size;
                const bool open = waitFor([&] {
                    const std::vector<QString> menus = otherWindows(session, icon, window);
                    if (menus.size() != 1) return false;
                    menu = menus.front();
                    size = session.windowSize(menu);
                    return size.height() > 30;
                });
                if (!open) tolm.kill();
                ASSERT_TRUE(open) << where << ": the menu did not open";
                lastInput = {QStringLiteral("mousemove"),
                             QStringLiteral("--window"),
                             menu,
                             QString::number(size.width() / 2),
                             QString::number(size.height() - 14),
                             QStringLiteral("click"),
                             QStringLiteral("1")};
            }
            QElapsedTimer clock;
            clock.start();
            xdotool(lastInput);
            // The exit itself is timed by bench/quit-time.py; here it must come.
            const bool ended = tolm.waitForFinished(30'000);
            const qint64 elapsed = clock.elapsed();
            if (!ended) {
                tolm.kill();
                tolm.waitForFinished(5000);
            }
            ASSERT_TRUE(ended) << where << ": still running after the quit";
            EXPECT_EQ(tolm.exitStatus(), QProcess::NormalExit) << where;
            EXPECT_EQ(tolm.exitCode(), 0) << where;
            exitTimes.push_back(elapsed);
        }
        std::sort(exitTimes.begin(), exitTimes.end());
        std::printf(
            "Quit through %s: %d of %d runs ended; from the input to the exit median %lld ms, slowest %lld ms\n",
            nameOf(way), kRuns, kRuns, static_cast<long long>(exitTimes[exitTimes.size() / 2]),
            static_cast<long long>(exitTimes.back()));
    }
}
