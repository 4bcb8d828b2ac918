// A survey started while a folder is being deleted for good: the deletion
// works on the folder under a hidden name of its own, and what the survey
// finds there is the folder on its way out. Once both have ended, the
// figures are those of the disk without it.

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/common/PathText.h"
#include "engine/common/TestHooks.h"
#include "engine/common/TypeTally.h"
#include "engine/removal/StagedRemoval.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/ModuleModels.h"
#include "model/SurveyTree.h"
#include "support/BackgroundIdle.h"
#include "support/Gate.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
using tolm::test::Gate;

namespace {

constexpr int kWait = 60'000;

class SurveyDuringRemoval : public FreshDataHomeAndScratch {};

bool surveyed(AppModel& app, const std::string& root) {
    app.settings().setScanRoots({root});
    app.startScan();
    return QTest::qWaitFor([&] { return app.scanPhase() == AppModel::ScanPhase::finished; }, kWait) &&
           tolm::test::waitForBackgroundIdle();
}

// The types a survey counted any file of.
engine::TypeTotals counted(engine::TypeTotals totals) {
    std::erase_if(totals, [](const auto& entry) { return entry.second.count == 0 && entry.second.bytes == 0; });
    return totals;
}

// Lets a held deletion go on when the test ends early: the model waits for it.
struct OpenedAtTheEnd {
    Gate& gate;
    ~OpenedAtTheEnd() { gate.open(); }
};

// Every folder of the tree, by path.
std::vector<std::string> foldersOf(const AppModel::NodePtr& root) {
    std::vector<std::string> paths;
    std::vector<AppModel::NodePtr> pending{root};
    while (!pending.empty()) {
        const AppModel::NodePtr node = pending.back();
        pending.pop_back();
        paths.push_back(node->path());
        for (const AppModel::NodePtr& child : node->children) pending.push_back(child);
    }
    return paths;
}

}  // namespace

// The review sheet deletes node_modules for good, and a survey starts once
// the folder lies under its hidden name. Whichever ends first, the survey or
// the deletion, the tree, the scanned total, the totals by type and the
// reclaimable items end up as a fresh survey of the disk gives them: the
// folder is in none of them, under either name.
TEST_F(SurveyDuringRemoval, TheFolderBeingDeletedLeavesTheNewSurveysFigures) {
    struct Order {
        const char* name;
        // Lets the deletion go on, at some point of the survey started.
        std::function<void(AppModel& app, Gate& deletion, const int& walksEnded)> release;
    };
    const Order orders[] = {
        {"the survey ends first",
         [](AppModel& app, Gate& deletion, const int&) {
             ASSERT_TRUE(QTest::qWaitFor([&] { return app.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
             deletion.open();
         }},
        {"the deletion ends as the survey's walk ends",
         [](AppModel&, Gate& deletion, const int& walksEnded) {
             ASSERT_TRUE(QTest::qWaitFor([&] { return walksEnded > 0; }, kWait));
             deletion.open();
         }},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        const std::string site = scratch() + "/" + std::to_string(&order - orders);
        const std::string modules = site + "/node_modules";
        writeFileOfSize(site + "/notes/plan.pdf", 40'000);
        writeFileOfSize(site + "/src/app.js", 30'000);
        for (int i = 0; i < 20; ++i) {
            writeFileOfSize(modules + "/pkg" + std::to_string(i) + "/index.js", 20'000);
            writeFileOfSize(modules + "/pkg" + std::to_string(i) + "/logo.png", 10'000);
        }

        Gate deletion;
        const engine::ScopedTestHooks held({.staged = [&deletion](const std::string&) { deletion.wait(); }});
        AppModel app(systemBackend());
        const OpenedAtTheEnd opened{deletion};
        ASSERT_TRUE(surveyed(app, site));
        engine::Reclaimable listed;
        for (const engine::Reclaimable& item : app.reclaimables()) {
            if (item.path == modules) listed = item;
        }
        ASSERT_EQ(listed.path, modules);

        CleanupRun& cleanup = app.modules().cleanup()->cleanupRun();
        cleanup.clean({listed}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return deletion.waiting() == 1; }, kWait));
        int walksEnded = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&app, &AppModel::statsChanged, [&walksEnded] { ++walksEnded; });
        app.startScan();
        order.release(app, deletion, walksEnded);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cleanup.isCleaning(); }, kWait));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        QObject::disconnect(counting);
        ASSERT_EQ(cleanup.lastResults().size(), 1u);
        ASSERT_TRUE(cleanup.lastResults().front().outcome.removed()) << cleanup.lastResults().front().outcome.message;

        for (const std::string& folder : foldersOf(app.root())) {
            EXPECT_FALSE(engine::isAtOrInside(folder, modules)) << folder;
            EXPECT_EQ(folder.find(engine::kStagedNamePrefix), std::string::npos) << folder;
        }
        for (const engine::Reclaimable& item : app.reclaimables()) EXPECT_NE(item.path, modules);

        AppModel fresh(systemBackend());
        ASSERT_TRUE(surveyed(fresh, site));
        EXPECT_EQ(app.root()->size, fresh.root()->size);
        EXPECT_EQ(counted(app.insights().typeTotals), counted(fresh.insights().typeTotals));
        EXPECT_EQ(app.reclaimables().size(), fresh.reclaimables().size());
    }
}
