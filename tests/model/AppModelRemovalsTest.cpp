// Removals under way and the survey's results: every removal, from any
// screen or clean-up, is busy for every other one and is never started twice;
// its outcome prunes only what it was given, whichever survey's results are
// shown when it comes back.

#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/common/PathText.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/SafeRemoval.h"
#include "engine/survey/ScanInsights.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/ModuleModels.h"
#include "model/PrivacyModel.h"
#include "model/QuickCleanup.h"
#include "model/SurveyTree.h"
#include "support/Gate.h"
#include "support/ModelTestAccess.h"
#include "support/TempTree.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
namespace fs = std::filesystem;

namespace {

constexpr int kWait = 60'000;

using Result = engine::RemovalOutcome::Result;

class AppModelRemovals : public FreshDataHome {
protected:
    void SetUp() override {
        FreshDataHome::SetUp();
        writeFileOfSize(m_tree.path("big/node_modules/pkg/index.js"), 5000);
        writeFileOfSize(m_tree.path("big/src/__pycache__/m.cpython-311.pyc"), 2000);
        writeFileOfSize(m_tree.path("big/src/m.py"), 100);
        AppModel::Backend backend = inertBackend();
        // The real removal, held at the gate (before it moves, or after with
        // holdAfterMove) until the test lets it go on.
        backend.remove = [this](const engine::ListedItem& item, RemovalMode mode, const RemovalRules& rules) {
            {
                std::lock_guard lock(m_lock);
                m_asked.push_back(item.path);
            }
            if (!m_holdAfterMove) m_gate.wait();
            engine::RemovalOutcome outcome = engine::removeItem(item, mode, rules);
            m_moved = true;
            if (m_holdAfterMove) m_gate.wait();
            return outcome;
        };
        m_model = std::make_unique<AppModel>(backend);
        m_model->settings().setScanRoots({m_tree.path()});
    }
    // A removal still held finishes before the model waits for it.
    void TearDown() override {
        m_gate.open();
        m_model.reset();
        FreshDataHome::TearDown();
    }

    void survey() {
        m_model->startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    }
    std::string path(const std::string& relative) const { return m_tree.path(relative); }
    AppModel::NodePtr node(const std::string& relative) const {
        return findNodeByPath(m_model->root(), path(relative));
    }
    std::optional<engine::Reclaimable> reclaimable(const std::string& relative) const {
        for (const engine::Reclaimable& item : m_model->reclaimables()) {
            if (item.path == path(relative)) return item;
        }
        return std::nullopt;
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(m_lock);
        return m_asked;
    }

    // Starts a removal as a screen does; its outcomes land in the returned slot.
    std::shared_ptr<std::optional<std::vector<engine::RemovalOutcome>>> removeLater(
        std::vector<engine::ListedItem> items) {
        auto slot = std::make_shared<std::optional<std::vector<engine::RemovalOutcome>>>();
        m_model->removeInBackground(std::move(items), RemovalMode::trash, m_model->surveyAnchors(), &m_receiver,
                                    [slot](std::vector<engine::RemovalOutcome> outcomes) { *slot = outcomes; });
        return slot;
    }

    tolm::test::TempTree m_tree;
    tolm::test::Gate m_gate;  // closed
    bool m_holdAfterMove = false;
    std::atomic<bool> m_moved = false;
    std::mutex m_lock;
    std::vector<std::string> m_asked;
    QObject m_receiver;
    std::unique_ptr<AppModel> m_model;
};

// A survey that finishes while a removal runs lists a node_modules made again
// after the listed one went; the removal's outcome, back afterwards, leaves
// that newcomer alone and prunes nothing else.
TEST_F(AppModelRemovals, ASurveyFinishingWhileARemovalRunsKeepsAFolderMadeAgainUnderItsName) {
    survey();
    const AppModel::NodePtr listed = node("big/node_modules");
    ASSERT_TRUE(listed);
    const engine::ListedItem item = listed->listed();
    m_holdAfterMove = true;
    auto outcomes = removeLater({item});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_moved.load(); }, kWait));
    writeFileOfSize(path("big/node_modules/other/index.js"), 3000);  // npm install, again
    const engine::ItemIdentity again = engine::identityAt(path("big/node_modules"));
    ASSERT_FALSE(again.sameFileAs(item.identity));

    survey();
    ASSERT_TRUE(node("big/node_modules"));
    const qint64 big = node("big")->size;
    m_gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes->has_value(); }, kWait));
    ASSERT_EQ((*outcomes)->size(), 1u);
    EXPECT_TRUE((*outcomes)->front().removed());

    const AppModel::NodePtr newcomer = node("big/node_modules");
    ASSERT_TRUE(newcomer);
    EXPECT_TRUE(newcomer->identity().sameFileAs(again));
    EXPECT_EQ(node("big")->size, big);
    EXPECT_TRUE(reclaimable("big/node_modules").has_value());
}

// A survey walks the listed folder before a removal moves it, and the
// removal's outcome comes back before the survey's results are in: they do
// not list the trashed folder again.
TEST_F(AppModelRemovals, ASurveyRunningWhileARemovalComesBackDoesNotListTheTrashedItemAgain) {
    survey();
    ASSERT_TRUE(node("big/node_modules"));
    auto outcomes = removeLater({node("big/node_modules")->listed()});
    // The walk is over (it found the folder still there): the removal goes
    // on and comes back before the survey's results do.
    bool once = false;
    const QMetaObject::Connection walked = QObject::connect(m_model.get(), &AppModel::statsChanged, &m_receiver, [&] {
        if (once) return;
        once = true;
        m_gate.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes->has_value(); }, kWait));
    });
    survey();
    QObject::disconnect(walked);
    ASSERT_TRUE(once);
    ASSERT_TRUE(outcomes->has_value());
    ASSERT_TRUE((*outcomes)->front().removed());
    EXPECT_FALSE(fs::exists(path("big/node_modules")));

    EXPECT_FALSE(node("big/node_modules"));
    EXPECT_FALSE(reclaimable("big/node_modules").has_value());
    for (const engine::LargeFile& file : m_model->insights().topFiles) {
        EXPECT_FALSE(engine::isAtOrInside(file.path, path("big/node_modules"))) << file.path;
    }
    // What the survey found elsewhere stays.
    EXPECT_TRUE(node("big/src"));
    EXPECT_TRUE(reclaimable("big/src/__pycache__").has_value());
}

// While the review sheet's clean-up removes a folder, every screen sees it
// busy, and how it goes: to the Trash, or for good; the folder holding it
// keeps its figures. A second removal of either is answered at once and
// starts nothing: the folder is being moved (or deleted), the one holding it
// holds it. Its outcome prunes the results.
class ReviewSheetCleanup : public AppModelRemovals, public ::testing::WithParamInterface<bool> {};

TEST_P(ReviewSheetCleanup, IsBusyEverywhereAsItGoesAndNeverRemovedTwice) {
    const bool hardDelete = GetParam();
    const RemovalMode going = hardDelete ? RemovalMode::permanent : RemovalMode::trash;
    const std::string done = hardDelete ? "deleted." : "moved.";
    survey();
    const std::optional<engine::Reclaimable> item = reclaimable("big/node_modules");
    ASSERT_TRUE(item.has_value());
    const engine::ListedItem big = node("big")->listed();
    const engine::ListedItem modules = node("big/node_modules")->listed();
    CleanupRun& run = m_model->modules().cleanup()->cleanupRun();
    run.clean({*item}, hardDelete);

    EXPECT_EQ(m_model->removalOf(path("big/node_modules")), going);
    EXPECT_EQ(m_model->removalOf(path("big/node_modules/pkg")), going);
    EXPECT_EQ(m_model->removalOf(path("big")), std::nullopt);
    EXPECT_TRUE(m_model->isBeingRemoved(path("big/node_modules")));
    EXPECT_TRUE(m_model->isBeingRemoved(path("big/node_modules/pkg")));
    EXPECT_FALSE(m_model->isBeingRemoved(path("big")));
    EXPECT_FALSE(m_model->isBeingRemoved(path("big/src")));

    // A module screen lists the folder holding it: that row is not busy, and
    // clearing it is answered with what it holds.
    PrivacyModel& privacy = *m_model->modules().privacy();
    PrivacyModel::Trace trace;
    trace.app = "Editor";
    trace.kind = "Caches";
    trace.paths = {big.path};
    trace.sizes = {node("big")->size};
    trace.identities = {big.identity};
    trace.size = trace.sizes.front();
    PrivacyModelTestAccess::setTraces(privacy, {trace});
    PrivacyModelTestAccess::setSelected(privacy, {trace.id()});
    EXPECT_FALSE(privacy.busy().contains(trace.id()));
    std::optional<PrivacyModel::ClearReport> cleared;
    const QMetaObject::Connection told =
        QObject::connect(&privacy, &PrivacyModel::cleared, &m_receiver,
                         [&](const PrivacyModel::ClearReport& report) { cleared = report; });
    ASSERT_TRUE(privacy.clearSelected());

    auto second = removeLater({modules, big});
    const bool answered = QTest::qWaitFor([&] { return second->has_value() && cleared.has_value(); }, 10'000);
    QObject::disconnect(told);
    ASSERT_TRUE(answered);
    ASSERT_EQ((*second)->size(), 2u);
    for (const engine::RemovalOutcome& outcome : **second) EXPECT_EQ(outcome.result, Result::refused) << outcome.path;
    EXPECT_EQ((*second)->at(0).message, modules.path + " is already being " + done);
    EXPECT_EQ((*second)->at(1).message, big.path + " holds node_modules, which is being " + done);
    ASSERT_EQ(cleared->failures.size(), 1u);
    EXPECT_EQ(cleared->failures.front().message, big.path + " holds node_modules, which is being " + done);

    m_gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run.isCleaning(); }, kWait));
    EXPECT_EQ(asked(), std::vector<std::string>{path("big/node_modules")});
    ASSERT_EQ(run.lastResults().size(), 1u);
    EXPECT_TRUE(run.lastResults().front().outcome.removed());
    EXPECT_TRUE(fs::exists(path("big/src/m.py")));
    EXPECT_FALSE(m_model->isBeingRemoved(path("big")));
    EXPECT_FALSE(privacy.busy().contains(trace.id()));
    // Gone from the results at once, before any survey.
    EXPECT_FALSE(node("big/node_modules"));
    EXPECT_FALSE(reclaimable("big/node_modules").has_value());
}

INSTANTIATE_TEST_SUITE_P(ToTheTrashOrForGood, ReviewSheetCleanup, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "forGood" : "toTheTrash");
                         });

// The quick clean-up (Health, the tray) is busy for every screen the same way.
TEST_F(AppModelRemovals, TheQuickCleanupIsBusyEverywhereAndNeverRemovedTwice) {
    survey();
    ASSERT_TRUE(reclaimable("big/src/__pycache__").has_value());
    const engine::ListedItem cache = node("big/src/__pycache__")->listed();
    const engine::ListedItem src = node("big/src")->listed();
    bool done = false;
    m_model->quickCleanup().run(&m_receiver, [&](const std::vector<engine::Cleaner::Record>&) { done = true; });
    ASSERT_TRUE(m_model->quickCleanup().running());

    EXPECT_TRUE(m_model->isBeingRemoved(cache.path));
    EXPECT_FALSE(m_model->isBeingRemoved(src.path));
    auto second = removeLater({cache, src});
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->has_value(); }, 10'000));
    ASSERT_EQ((*second)->size(), 2u);
    for (const engine::RemovalOutcome& outcome : **second) EXPECT_EQ(outcome.result, Result::refused) << outcome.path;
    EXPECT_EQ((*second)->at(0).message, cache.path + " is already being moved.");
    EXPECT_EQ((*second)->at(1).message, src.path + " holds __pycache__, which is being moved.");

    m_gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWait));
    EXPECT_EQ(asked(), std::vector<std::string>{cache.path});
    EXPECT_TRUE(fs::exists(path("big/src/m.py")));
    EXPECT_FALSE(m_model->isBeingRemoved(src.path));
}

// A cache its own tool cleaned (npm's) keeps its folder in the tree, less
// what the clean-up measured the folder lost: that leaves the folder and
// every folder above it up to the scanned total, at once, as a fresh survey
// would find them; the subfolders the tool emptied go with it. The rest of
// the tree stays as it was.
class ToolCleanedFigures : public FreshDataHome {};

TEST_F(ToolCleanedFigures, ACacheItsToolCleanedLosesWhatTheToolFreedUpToTheRoot) {
    tolm::test::TempTree home;
    writeFileOfSize(home.path(".npm/_cacache/content-v2/sha512/aa/blob"), 400'000);
    writeFileOfSize(home.path(".npm/_cacache/content-v2/sha512/bb/blob"), 200'000);
    writeFileOfSize(home.path(".npm/_cacache/index-v5/small"), 5'000);
    writeFileOfSize(home.path("docs/a.txt"), 10'000);
    AppModel::Backend backend = inertBackend();
    backend.runTool = [&home](const engine::ChildRequest&) {
        fs::remove_all(home.path(".npm/_cacache/content-v2"));
        return engine::ChildOutcome{true, {}, 0, false, "cleaned"};
    };
    AppModel model(backend);
    model.settings().setScanRoots({home.path()});
    const auto survey = [&] {
        model.startScan();
        return QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait);
    };
    ASSERT_TRUE(survey());
    const auto sizeOf = [&](const std::string& relative) {
        const AppModel::NodePtr node = findNodeByPath(model.root(), home.path(relative));
        return node ? node->size : -1;
    };
    const std::int64_t cacheBefore = sizeOf(".npm/_cacache");
    const std::int64_t npmBefore = sizeOf(".npm");
    const std::int64_t docsBefore = sizeOf("docs");
    const std::int64_t totalBefore = model.root()->size;
    engine::Reclaimable npm = item(home.path(".npm/_cacache"), cacheBefore, "npm_cache", engine::ReclaimSafety::safe);
    npm.identity = findNodeByPath(model.root(), npm.path)->listed().identity;
    npm.method = engine::ReclaimMethod::command("/usr/bin/env",
                                                {"npm", "cache", "clean", "--force", "--cache", home.path(".npm")});
    AppModelTestAccess::setReclaimables(model, {npm});

    CleanupRun& run = model.modules().cleanup()->cleanupRun();
    run.clean({npm}, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run.isCleaning(); }, kWait));
    ASSERT_EQ(run.lastResults().size(), 1u);
    ASSERT_TRUE(run.lastResults().front().ranTool());
    const std::int64_t freed = run.lastResults().front().outcome.freedBytes;
    EXPECT_GE(freed, 600'000);

    EXPECT_TRUE(model.reclaimables().empty());
    EXPECT_EQ(sizeOf(".npm/_cacache"), cacheBefore - freed);
    EXPECT_EQ(sizeOf(".npm"), npmBefore - freed);
    EXPECT_EQ(model.root()->size, totalBefore - freed);
    EXPECT_EQ(sizeOf(".npm/_cacache/content-v2"), -1);
    EXPECT_EQ(sizeOf("docs"), docsBefore);
    const std::int64_t totalPruned = model.root()->size;
    const std::int64_t npmPruned = sizeOf(".npm");

    ASSERT_TRUE(survey());
    EXPECT_EQ(model.root()->size, totalPruned);
    EXPECT_EQ(sizeOf(".npm"), npmPruned);
}

// An outcome prunes only what its removal was given: a node, a listed file
// or a reclaimable item at the same path but of another identity is another
// item (made or listed after the removal began), and stays.
class PruneByIdentity : public FreshDataHome {};

TEST_F(PruneByIdentity, AnOutcomePrunesOnlyTheItemItsRemovalWasGiven) {
    tolm::test::TempTree files;
    files.file("listed", 10);
    files.file("other", 10);
    const engine::ItemIdentity listed = engine::identityAt(files.path("listed"));
    const engine::ItemIdentity other = engine::identityAt(files.path("other"));
    ASSERT_FALSE(listed == other);
    const struct {
        const char* what;
        engine::ItemIdentity given;
        bool pruned;
    } cases[] = {{"the item given", listed, true}, {"another item by that name", other, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppModel model(inertBackend());
        auto root = makeRoot();
        auto data = addNode(root, "/data", 300);
        auto folder = addNode(data, "cache", 100);
        // As the survey keeps a settled folder: its birth time without the
        // generation that a module's listing of it reads.
        engine::ItemIdentity surveyed = listed;
        surveyed.incarnation.hasGeneration = 0;
        folder->setIdentity(surveyed);
        AppModelTestAccess::setRoot(model, root);
        engine::Reclaimable item;
        item.id = item.path = "/data/cache";
        item.identity = listed;
        item.size = 100;
        engine::Reclaimable loose;  // a reclaimable the tree does not hold
        loose.id = loose.path = "/elsewhere/cache";
        loose.identity = listed;
        AppModelTestAccess::setReclaimables(model, {item, loose});
        engine::ScanInsights insights;
        insights.topFiles = {{"/data/film.mkv", 150, {}, engine::FileType::video, listed}};
        insights.typeTotals[engine::FileType::video] = {150, 1};
        AppModelTestAccess::setInsights(model, insights);

        const std::vector<engine::RemovalOutcome> outcomes = removeAndWait(
            model, {{"/data/cache", c.given}, {"/data/film.mkv", c.given}, {"/elsewhere/cache", c.given}});
        ASSERT_EQ(outcomes.size(), 3u);
        for (const engine::RemovalOutcome& outcome : outcomes) EXPECT_TRUE(outcome.removed()) << outcome.path;

        EXPECT_EQ(findNodeByPath(root, "/data/cache") == nullptr, c.pruned);
        EXPECT_EQ(data->size, c.pruned ? 300 - 100 - 150 : 300);
        EXPECT_EQ(model.reclaimables().empty(), c.pruned);
        EXPECT_EQ(model.insights().topFiles.empty(), c.pruned);
        EXPECT_EQ(model.insights().typeTotals.at(engine::FileType::video),
                  (c.pruned ? engine::TypeTally{0, 0} : engine::TypeTally{150, 1}));
    }
}

}  // namespace
