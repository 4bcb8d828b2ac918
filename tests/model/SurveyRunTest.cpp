#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <thread>

#include "ModelTestSupport.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/HistoryFile.h"
#include "model/QuickCleanSummary.h"
#include "model/QuickCleanup.h"
#include "model/ResultFigures.h"
#include "model/SurveyTree.h"
#include "model/TrashFigures.h"
#include "support/FolderHold.h"
#include "support/ModelTestAccess.h"
#include "support/OverLongChain.h"
#include "support/TempTree.h"
#include "support/TestMount.h"

using tolm::model::AppModelTestAccess;

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
namespace fs = std::filesystem;

namespace {

constexpr int kWait = 60'000;

struct Counted {
    qint64 files = 0;
    qint64 dirs = 0;
    qint64 bytes = 0;
};

// What a survey of root must find: every folder (root included), every other
// entry and their allocated bytes.
Counted count(const fs::path& root) {
    Counted c;
    c.dirs = 1;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory() && !entry.is_symlink()) {
            ++c.dirs;
        } else {
            ++c.files;
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) == 0) c.bytes += static_cast<qint64>(st.st_blocks) * 512;
        }
    }
    return c;
}

class SurveyRunTest : public FreshDataHome {
protected:
    fs::path makeTree(const std::string& name) {
        const fs::path base = fs::path(dataHome()) / name;
        writeFileOfSize(base / "proj/node_modules/pkg/index.js", 5000);
        writeFileOfSize(base / "proj/node_modules/pkg/lib/a.js", 300);
        writeFileOfSize(base / "proj/src/__pycache__/m.cpython-311.pyc", 2000);
        writeFileOfSize(base / "proj/src/m.py", 100);
        writeFileOfSize(base / "docs/report.pdf", 70'000);
        writeFileOfSize(base / "docs/.hidden", 10);
        fs::create_directories(base / "empty");
        return base;
    }

    // A home folder with three reclaimable items: two in proj, one in .cache.
    fs::path makeOverlapHome() {
        const fs::path home = makeTree("home");
        writeFileOfSize(home / ".cache/pre-commit/node_modules/x/index.js", 4000);
        return home;
    }

    // Surveys roots, whose first names `home`, and expects home's figures,
    // folders and items exactly once.
    void expectSurveyedOnce(const fs::path& home, const std::vector<std::string>& roots) {
        SCOPED_TRACE(roots[1]);
        const Counted expected = count(home);
        AppModel model;
        model.settings().setScanRoots(roots);
        model.startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
        ASSERT_TRUE(model.stats().has_value());
        EXPECT_EQ(model.stats()->filesScanned, expected.files);
        EXPECT_EQ(model.stats()->dirsScanned, expected.dirs);
        EXPECT_EQ(model.stats()->roots, roots);
        EXPECT_EQ(model.bytesScanned(), expected.bytes);
        ASSERT_TRUE(model.root());
        ASSERT_EQ(model.root()->children.size(), 1u);
        EXPECT_EQ(model.root()->children[0]->name, home.string());
        EXPECT_EQ(model.reclaimables().size(), 3u);
        EXPECT_TRUE(hasItem(model, home / "proj/node_modules", "node_modules"));
        EXPECT_TRUE(hasItem(model, home / "proj/src/__pycache__", "python_pycache"));
        EXPECT_TRUE(hasItem(model, home / ".cache/pre-commit/node_modules", "node_modules"));
        EXPECT_EQ(model.insights().topFiles.size(), static_cast<size_t>(expected.files));
        // As for a survey of the home folder alone: its subfolders are the top folders.
        EXPECT_EQ(topLevelFolders(model).size(), 4u);
    }

    static bool hasItem(const AppModel& model, const fs::path& path, const char* category) {
        for (const auto& item : model.reclaimables()) {
            if (item.path == path.string() && item.categoryID == category) return true;
        }
        return false;
    }
};

// Serves every call already queued for the main thread: a call queued now
// runs after all of them.
bool serveQueuedCalls() {
    QObject context;
    bool served = false;
    QMetaObject::invokeMethod(
        &context, [&served] { served = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return served; }, kWait);
}

// Three folders standing in for /usr, /var and /etc: a few folders a quit
// test holds the walk in (usr/share/d*), the special files a system keeps (a
// FIFO, a socket, a device node where mknod is allowed) and folders that
// cannot be read: no permissions stop everyone but root, a path longer than
// the system accepts stops root too.
class SystemLikeRoots {
public:
    SystemLikeRoots() {
        for (int d = 0; d < 4; ++d) {
            for (int f = 0; f < 5; ++f) m_tree.file("usr/share/d" + std::to_string(d) + "/f" + std::to_string(f), 0);
        }
        m_tree.fifo("var/run/initctl");
        m_tree.socket("var/run/daemon.socket");
        [[maybe_unused]] const std::string refused = m_tree.nullDevice("var/lib/null");  // left out where refused
        m_tree.file("etc/ssl/private/key.pem", 100);
        ::chmod(m_tree.path("etc/ssl/private").c_str(), 0);
        m_chain = std::make_unique<tolm::test::OverLongChain>(m_tree.path("etc"));
    }

    std::vector<std::string> roots() const { return {m_tree.path("usr"), m_tree.path("var"), m_tree.path("etc")}; }

private:
    tolm::test::TempTree m_tree;
    std::unique_ptr<tolm::test::OverLongChain> m_chain;  // removed before the tree
};

// The process's threads, by their kernel ids.
std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) ids.insert(entry.path().filename().string());
    return ids;
}

int threadCount() { return static_cast<int>(threadIds().size()); }

// Waits until none of these threads runs any more, serving nothing on the
// main thread meanwhile; false after kWait.
bool endedUnserved(const std::set<std::string>& threads) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
    const auto running = [&] {
        return std::any_of(threads.begin(), threads.end(),
                           [](const std::string& id) { return fs::exists("/proc/self/task/" + id); });
    };
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST_F(SurveyRunTest, EndToEndThroughTheModel) {
    const fs::path base = makeTree("tree");
    const Counted expected = count(base);
    AppModel model;
    model.settings().setScanRoots({base.string()});
    std::vector<AppModel::ScanPhase> phases;
    QObject::connect(&model, &AppModel::scanPhaseChanged, &model, [&] { phases.push_back(model.scanPhase()); });

    model.startScan();
    EXPECT_EQ(model.scanPhase(), AppModel::ScanPhase::scanning);
    EXPECT_TRUE(AppModelTestAccess::scanTask(model).has_value());
    EXPECT_EQ(model.currentPath().toStdString(), base.string());
    EXPECT_TRUE(model.volume().has_value());
    const auto task = AppModelTestAccess::scanTask(model);
    model.startScan();  // ignored while running
    EXPECT_EQ(AppModelTestAccess::scanTask(model), task);

    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    EXPECT_EQ(phases, (std::vector<AppModel::ScanPhase>{AppModel::ScanPhase::scanning, AppModel::ScanPhase::finished}));
    ASSERT_TRUE(model.stats().has_value());
    EXPECT_EQ(model.stats()->filesScanned, expected.files);
    EXPECT_EQ(model.stats()->dirsScanned, expected.dirs);
    EXPECT_EQ(model.itemsScanned(), expected.files + expected.dirs);
    EXPECT_EQ(model.bytesScanned(), expected.bytes);
    EXPECT_EQ(model.blockedPaths(), 0);
    ASSERT_TRUE(model.root());
    EXPECT_EQ(model.root()->size, expected.bytes);
    ASSERT_EQ(model.root()->children.size(), 1u);
    EXPECT_EQ(model.root()->children[0]->name, base.string());
    EXPECT_TRUE(hasItem(model, base / "proj/node_modules", "node_modules"));
    EXPECT_TRUE(hasItem(model, base / "proj/src/__pycache__", "python_pycache"));
    EXPECT_FALSE(model.insights().topFiles.empty());
    EXPECT_EQ(model.insights().topFiles.front().path, (base / "docs/report.pdf").string());

    ASSERT_EQ(model.history().size(), 1u);
    EXPECT_EQ(model.history()[0].totalScanned, expected.bytes);
    EXPECT_EQ(model.history()[0].reclaimable, tolm::model::reclaimableTotal(model));
    const auto stored = readHistory();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].totalScanned, expected.bytes);

    // The tree does not hold the Trash: it is measured.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.trashFigures()->loading(); }, kWait));
    EXPECT_TRUE(model.trashFigures()->accessible());
}

// Roots handed to the model that overlap (the home folder and folders inside
// it, or the home folder under a second path) are walked once: the figures,
// the tree, the largest files and the reclaimable items count everything once.
TEST_F(SurveyRunTest, OverlappingRootsCountEachItemOnce) {
    const fs::path home = makeOverlapHome();
    expectSurveyedOnce(home, {home.string(), (home / "proj").string(), (home / ".cache").string()});
    expectSurveyedOnce(home, {(home / ".cache").string(), home.string(), (home / "proj").string()});
}

TEST_F(SurveyRunTest, ABindMountOfTheHomeFolderAsASecondRootCountsEachItemOnce) {
    const fs::path home = makeOverlapHome();
    const fs::path bound = home.parent_path() / "mnt/home";
    fs::create_directories(bound);
    const auto bind = tolm::test::TestMount::bind(home.string(), bound.string());
    if (!bind.mounted()) GTEST_SKIP() << bind.skipReason();
    expectSurveyedOnce(home, {home.string(), bound.string()});
    expectSurveyedOnce(home, {home.string(), (bound / "proj").string()});
}

// What lies in the home trash is not the survey's: a move to the Trash
// took it out, and the Trash row gives its figure. So it is neither in the
// totals nor among the largest files nor offered for reclaiming. A folder
// only named like a trash is surveyed (TrashMoveSurveyTest.cpp).
TEST_F(SurveyRunTest, WhatLiesInTheHomeTrashIsNotSurveyed) {
    const fs::path base = makeTree("tree");
    writeFileOfSize(fs::path(engine::homeTrashFolder()) / "files/film.mkv", 300'000);
    writeFileOfSize(fs::path(engine::homeTrashFolder()) / "files/app/__pycache__/m.pyc", 50);
    writeFileOfSize(fs::path(engine::homeTrashFolder()) / "info/film.mkv.trashinfo", 50);
    writeFileOfSize(base / "Trash/files/kept.bin", 120'000);  // only named like a trash
    AppModel model;
    model.settings().setScanRoots({dataHome()});
    model.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));

    std::vector<std::string> listed;
    for (const auto& file : model.insights().topFiles) listed.push_back(file.path);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), (base / "Trash/files/kept.bin").string());
    for (const std::string& path : listed) EXPECT_NE(path.rfind(engine::homeTrashFolder(), 0), 0u) << path;
    for (const auto& item : model.reclaimables())
        EXPECT_NE(item.path.rfind(engine::homeTrashFolder(), 0), 0u) << item.path;
    EXPECT_GE(model.bytesScanned(), 120'000);
    EXPECT_LT(model.bytesScanned(), 300'000);
    EXPECT_FALSE(findNodeByPath(model.root(), engine::homeTrashFolder()));
    EXPECT_TRUE(findNodeByPath(model.root(), (base / "Trash/files").string()));
}

TEST_F(SurveyRunTest, StartAfterAFinishedSurveyKeepsTheOldResultsUntilTheNewOnesArrive) {
    const fs::path base = makeTree("tree");
    AppModel model;
    model.settings().setScanRoots({base.string()});
    model.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    const auto oldRoot = model.root();
    ASSERT_FALSE(model.reclaimables().empty());

    model.startScan();
    EXPECT_TRUE(model.reclaimables().empty());
    EXPECT_TRUE(model.insights().topFiles.empty());
    EXPECT_EQ(model.itemsScanned(), 0);
    EXPECT_EQ(model.root(), oldRoot);
    EXPECT_TRUE(model.stats().has_value());
    EXPECT_EQ(model.history().size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    EXPECT_NE(model.root(), oldRoot);
    EXPECT_EQ(model.history().size(), 2u);
}

TEST_F(SurveyRunTest, CancelledSurveyNeverReachesTheNextOne) {
    const fs::path first = makeTree("first");
    const fs::path second = fs::path(dataHome()) / "second";
    writeFileOfSize(second / "only.txt", 10);
    const Counted expected = count(second);

    AppModel model;
    model.settings().setScanRoots({first.string()});
    const std::set<std::string> before = threadIds();
    model.startScan();
    // The survey's thread is running by now. Once it has ended, everything
    // the first survey sent (its largest files, its tree) waits in the
    // queue when it is cancelled: the main thread has served nothing since.
    std::set<std::string> survey;
    std::ranges::set_difference(threadIds(), before, std::inserter(survey, survey.end()));
    ASSERT_TRUE(endedUnserved(survey));
    model.cancelScan();
    EXPECT_EQ(model.scanPhase(), AppModel::ScanPhase::idle);
    EXPECT_FALSE(AppModelTestAccess::scanTask(model).has_value());

    model.settings().setScanRoots({second.string()});
    bool foreign = false;
    QObject::connect(&model, &AppModel::insightsChanged, &model, [&] {
        for (const auto& file : model.insights().topFiles) foreign |= file.path.rfind(first.string(), 0) == 0;
    });
    QObject::connect(&model, &AppModel::rootChanged, &model, [&] {
        foreign |=
            model.root() && model.root()->children.size() == 1 && model.root()->children[0]->name != second.string();
    });
    QObject::connect(&model, &AppModel::itemsScannedChanged, &model,
                     [&] { foreign |= model.itemsScanned() > expected.files + expected.dirs; });
    model.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return foreign || model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    // The cancel ended the first run's stream: whatever it posted is queued
    // before this.
    ASSERT_TRUE(serveQueuedCalls());

    EXPECT_FALSE(foreign);
    EXPECT_EQ(model.scanPhase(), AppModel::ScanPhase::finished);
    EXPECT_EQ(model.itemsScanned(), expected.files + expected.dirs);
    ASSERT_TRUE(model.stats().has_value());
    EXPECT_EQ(model.stats()->roots, std::vector<std::string>{second.string()});
    EXPECT_EQ(model.history().size(), 1u);
}

TEST_F(SurveyRunTest, CancelWithoutSurveySetsIdle) {
    AppModel model(inertBackend());
    AppModelTestAccess::setScanPhase(model, AppModel::ScanPhase::finished);
    model.cancelScan();
    EXPECT_EQ(model.scanPhase(), AppModel::ScanPhase::idle);
    EXPECT_FALSE(AppModelTestAccess::scanTask(model).has_value());
}

TEST_F(SurveyRunTest, EmptyScanRootsSurveyNothingAndShowTheHome) {
    std::vector<std::string> volumeReads;
    auto backend = inertBackend();
    backend.readVolumeInfo = [&](const std::string& path) {
        volumeReads.push_back(path);
        return std::optional<services::VolumeInfo>();
    };
    AppModel model(backend);
    model.settings().setScanRoots({});
    model.startScan();
    EXPECT_EQ(model.currentPath().toStdString(), model.home());
    ASSERT_EQ(volumeReads.size(), 1u);
    EXPECT_EQ(volumeReads[0], model.home());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    EXPECT_TRUE(model.root()->children.empty());
    EXPECT_EQ(model.itemsScanned(), 0);
    ASSERT_EQ(model.history().size(), 1u);
    EXPECT_EQ(model.history()[0].used, 0);
}

TEST_F(SurveyRunTest, QuittingWhileASurveyRunsLeavesNoThread) {
    { AppModel warmUp(inertBackend()); }
    const SystemLikeRoots system;
    const int before = threadCount();
    auto model = std::make_unique<AppModel>();
    model->settings().setScanRoots(system.roots());
    // The walk waits in a folder until the quit stops it.
    tolm::test::FolderHold hold("d", 1);
    hold.arm();
    model->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold.held(); }, kWait));
    ASSERT_EQ(model->scanPhase(), AppModel::ScanPhase::scanning);
    model->trashFigures()->refresh();
    model.reset();
    EXPECT_EQ(threadCount(), before);
    // Nothing of the destroyed model may run when the queue is served.
    EXPECT_TRUE(serveQueuedCalls());
}

// ---- quick clean-up ----

TEST_F(SurveyRunTest, QuickCleanMovesSafeItemsToTheTrashAndSurveysAgain) {
    const fs::path base = makeTree("tree");
    AppModel model;
    model.settings().setScanRoots({base.string()});
    model.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    const fs::path cache = base / "proj/src/__pycache__";
    ASSERT_TRUE(hasItem(model, cache, "python_pycache"));

    QSignalSpy done(&model.quickCleanup(), &QuickCleanup::finished);
    model.quickCleanup().run();
    EXPECT_TRUE(model.quickCleanup().running());
    ASSERT_TRUE(done.wait(kWait));
    EXPECT_FALSE(model.quickCleanup().running());
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(fs::exists(base / "proj/node_modules"));  // "regenerates", not "safe"
    EXPECT_TRUE(fs::exists(fs::path(engine::homeTrashFolder()) / "files/__pycache__"));
    EXPECT_EQ(model.scanPhase(), AppModel::ScanPhase::scanning);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    EXPECT_FALSE(hasItem(model, cache, "python_pycache"));
}

TEST_F(SurveyRunTest, QuickCleanWithNoSafeItemDoesNothing) {
    std::atomic<int> cleans{0};
    auto backend = inertBackend();
    backend.remove = [&](const tolm::engine::ListedItem& listed, RemovalMode, const RemovalRules&) {
        const std::string& path = listed.path;
        ++cleans;
        return removedOutcome(path);
    };
    {
        AppModel model(backend);
        AppModelTestAccess::setReclaimables(
            model, {item("/x/node_modules", 10, "node_modules", engine::ReclaimSafety::regenerates)});
        QSignalSpy done(&model.quickCleanup(), &QuickCleanup::finished);
        QSignalSpy phase(&model, &AppModel::scanPhaseChanged);
        model.quickCleanup().run();
        EXPECT_FALSE(model.quickCleanup().running());
        ASSERT_TRUE(serveQueuedCalls());
        EXPECT_EQ(done.count(), 0);
        EXPECT_EQ(phase.count(), 0);
    }  // the model's end waits for every job it started: a clean would have run
    EXPECT_EQ(cleans.load(), 0);
}

TEST_F(SurveyRunTest, QuickCleanChecksRunningProgramsOnceOffTheMainThreadAndIgnoresASecondCall) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    struct Removed {
        std::string path;
        RemovalMode mode;
        RemovalRules rules;
    };
    std::vector<Removed> removed;
    std::atomic<int> snapshots{0};
    std::atomic<bool> snapshotOnMainThread{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex lock;
    auto backend = inertBackend();
    backend.takeSnapshot = [&] {
        ++snapshots;
        if (std::this_thread::get_id() == mainThread) snapshotOnMainThread = true;
        return engine::ProcessSnapshot({{10, "code", "code"}});
    };
    backend.remove = [&](const tolm::engine::ListedItem& listed, RemovalMode mode, const RemovalRules& rules) {
        const std::string& path = listed.path;
        {
            std::lock_guard guard(lock);
            removed.push_back({path, mode, rules});
        }
        gate.wait();
        return removedOutcome(path, 5);
    };
    auto model = std::make_unique<AppModel>(backend);
    const fs::path empty = fs::path(dataHome()) / "empty";
    fs::create_directories(empty);
    model->settings().setScanRoots({empty.string()});
    AppModelTestAccess::setReclaimables(
        *model, {item("/h/.config/Code/Cache", 10, "electron_cache", engine::ReclaimSafety::safe),
                 item("/h/p/__pycache__", 5, "python_pycache", engine::ReclaimSafety::safe)});
    // New items bring a look for the offer; only the clean-up's own counts here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->quickCleanup().lookingAtRunning(); }, kWait));
    snapshots = 0;
    QSignalSpy done(&model->quickCleanup(), &QuickCleanup::finished);
    std::optional<QuickCleanCounts> shown;
    QObject receiver;
    model->quickCleanup().run(
        &receiver, [&](const std::vector<engine::Cleaner::Record>& records) { shown = quickCleanCounts(records); });
    model->quickCleanup().run();
    release.set_value();
    ASSERT_TRUE(done.wait(kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    ASSERT_TRUE(serveQueuedCalls());
    EXPECT_EQ(done.count(), 1);
    model.reset();  // waits for every job it started: a second clean would have run
    // The cache of the running editor is held back; the other goes through
    // the application's remover, with its rules: the scan roots are kept.
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].path, "/h/p/__pycache__");
    EXPECT_EQ(removed[0].mode, RemovalMode::trash);
    EXPECT_NE(std::find(removed[0].rules.scanRoots.begin(), removed[0].rules.scanRoots.end(), empty.string()),
              removed[0].rules.scanRoots.end());
    // The clean-up's one look, then the offer's look at the list the cleaned
    // folder left at once.
    EXPECT_EQ(snapshots.load(), 2);
    EXPECT_FALSE(snapshotOnMainThread.load());
    // The place that started it hears what happened.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->cleaned, 1);
    EXPECT_EQ(shown->heldBack, 1);
    EXPECT_EQ(shown->freedBytes, 5);
}
