/*
 * Checks what a fresh AppModel starts with and how it reports changes. The tests cover loading the
 * history file in the background, where a malformed file counts as empty, and the exact raw-value
 * spellings that settings accept. They also check which assignments raise change notices and on
 * which thread a replaced survey tree is freed. Each test builds its own AppModel over
 * inertBackend inside a FreshDataHome fixture. Private state is set through the TestAccess helpers
 * rather than by running surveys. Notices are counted with QSignalSpy, and background work is
 * awaited with QTest::qWaitFor or waitForBackgroundIdle.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "ModelTestSupport.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/AppsModel.h"
#include "model/DevCleanupModel.h"
#include "model/DuplicatesModel.h"
#include "model/HistoryFile.h"
#include "model/MaintenanceModel.h"
#include "model/ModuleModels.h"
#include "model/PrivacyModel.h"
#include "model/SnapshotModel.h"
#include "model/TrashFigures.h"
#include "model/TuneModel.h"
#include "support/BackgroundIdle.h"
#include "support/ModelTestAccess.h"

using tolm::model::AppModelTestAccess;
using tolm::model::PrivacyModelTestAccess;
using tolm::model::TuneModelTestAccess;

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;

namespace {

// Adds nothing to FreshDataHome; it only gives these tests their own suite name.
class AppModelState : public FreshDataHome {};

}  // namespace

TEST_F(AppModelState, StartsFromItsDefaults) {
    AppModel model(inertBackend());
    EXPECT_EQ(model.settings().appearance(), AppSettings::Appearance::dark);
    EXPECT_EQ(model.settings().audience(), AppSettings::Audience::normal);
    EXPECT_EQ(model.selection(), Screen::survey);
    EXPECT_EQ(model.scanPhase(), AppModel::ScanPhase::idle);
    EXPECT_EQ(model.itemsScanned(), 0);
    EXPECT_EQ(model.bytesScanned(), 0);
    EXPECT_TRUE(model.currentPath().isEmpty());
    EXPECT_EQ(model.blockedPaths(), 0);
    EXPECT_FALSE(model.root());
    EXPECT_FALSE(model.stats().has_value());
    EXPECT_TRUE(model.reclaimables().empty());
    EXPECT_TRUE(model.insights().topFiles.empty());
    EXPECT_TRUE(model.insights().typeTotals.empty());
    EXPECT_TRUE(model.insights().diskImages.empty());
    EXPECT_FALSE(model.volume().has_value());
    // A model that has not yet measured the Trash reports zero bytes, counts it as accessible and
    // is neither loading nor emptying.
    EXPECT_EQ(model.trashFigures()->bytes(), 0);
    EXPECT_TRUE(model.trashFigures()->accessible());
    EXPECT_FALSE(model.trashFigures()->loading());
    EXPECT_FALSE(model.trashFigures()->emptying());
    EXPECT_TRUE(model.trashFigures()->accessible());
    EXPECT_FALSE(model.trashFigures()->loading());
    EXPECT_FALSE(model.trashFigures()->emptying());
    EXPECT_TRUE(model.history().empty());
    // The home is the test's temporary home, and the scan roots default to exactly that one
    // folder.
    EXPECT_EQ(model.home(), tolm::test::tempHome());
    EXPECT_EQ(model.settings().scanRoots(), std::vector<std::string>{tolm::test::tempHome()});
    EXPECT_EQ(model.settings().ageFilterDays(), 14);
    EXPECT_FALSE(model.settings().hardDeleteEnabled());
    // No scan task id exists until a scan has been started.
    EXPECT_FALSE(AppModelTestAccess::scanTask(model).has_value());
    EXPECT_FALSE(model.device().computerName.empty());

    ASSERT_NE(model.modules().privacy(), nullptr);
    // Two calls return the same pointer, so the privacy model is created on first use and then
    // kept.
    EXPECT_EQ(model.modules().privacy(), model.modules().privacy()) << "made once, then kept";
    EXPECT_TRUE(model.modules().privacy()->traces().empty());
    EXPECT_TRUE(model.modules().privacy()->selected().isEmpty());
    EXPECT_FALSE(model.modules().privacy()->loading());
    EXPECT_FALSE(model.modules().privacy()->hasScanned());
    ASSERT_NE(model.modules().apps(), nullptr);
    EXPECT_EQ(model.modules().apps()->sort(), AppsModel::Sort::footprint);
    EXPECT_TRUE(model.modules().apps()->apps().empty());
    EXPECT_FALSE(model.modules().apps()->loading());
    EXPECT_FALSE(model.modules().apps()->hasScanned());
    ASSERT_NE(model.modules().duplicates(), nullptr);
    EXPECT_TRUE(model.modules().duplicates()->groups().empty());
    EXPECT_FALSE(model.modules().duplicates()->loading());
    EXPECT_FALSE(model.modules().duplicates()->hasScanned());
    ASSERT_NE(model.modules().tune(), nullptr);
    EXPECT_GT(model.modules().tune()->memory().total, 0);
    EXPECT_TRUE(model.modules().tune()->agents().empty());
    EXPECT_TRUE(model.modules().tune()->selected().isEmpty());
    EXPECT_TRUE(model.modules().tune()->search().isEmpty());
    // The tune screen's maintenance is the same object that modules() hands out, so a maintenance
    // job running from either is busy for both.
    EXPECT_EQ(&model.modules().tune()->maintenance(), model.modules().maintenance()) << "one for every screen";
    EXPECT_FALSE(model.modules().maintenance()->busy());
    EXPECT_FALSE(model.modules().tune()->lastOutput().has_value());
    EXPECT_FALSE(model.modules().tune()->hasScanned());
    ASSERT_NE(model.modules().cleanup(), nullptr);
    EXPECT_EQ(model.modules().cleanup(), model.modules().cleanup()) << "made once, then kept";
    EXPECT_EQ(model.modules().cleanup()->ageDays(), 14);
    EXPECT_TRUE(model.modules().cleanup()->items().empty()) << "the application's items, none yet";
    EXPECT_TRUE(model.modules().cleanup()->selected().empty());
    EXPECT_FALSE(model.modules().cleanup()->cleanupRun().isCleaning());
    EXPECT_FALSE(model.modules().cleanup()->showDryRun());
    ASSERT_NE(model.modules().snapshots(), nullptr);
    EXPECT_EQ(model.modules().snapshots(), model.modules().snapshots()) << "made once, then kept";
    EXPECT_EQ(model.modules().snapshots()->listing(), SnapshotModel::Listing::notYet) << "nothing listed yet";
    EXPECT_FALSE(model.modules().snapshots()->loading());
    EXPECT_FALSE(model.modules().snapshots()->actionRunning());
}

// Two records are appended, so a well-formed file must load as exactly two entries.
TEST_F(AppModelState, ReadsTheHistoryFileAndTreatsABadOneAsEmpty) {
    SurveyRecord record;
    record.date = QDateTime::currentDateTimeUtc();
    appendHistory(record);
    appendHistory(record);
    // The file is read in the background; the model tells once it was.
    const auto loaded = [](AppModel& model) {
        QSignalSpy spy(&model, &AppModel::historyChanged);
        EXPECT_TRUE(model.history().empty());
        EXPECT_TRUE(spy.wait(10000));
        return model.history();
    };
    {
        AppModel model(inertBackend());
        EXPECT_EQ(loaded(model).size(), 2u);
    }

    // Truncates the file and writes a JSON object where a list is expected; the next model must
    // load that as no history rather than fail.
    QFile file(*historyFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"not":"a list"})");
    file.close();
    AppModel model(inertBackend());
    EXPECT_TRUE(loaded(model).empty());
}

// Raw values are matched case-sensitively: appearances are lower-case ("dark", not "Dark"),
// audiences are capitalised ("Developer", not "developer"), and the apps sort "App size" maps to
// bundle, not footprint.
TEST(AppModelRawValues, MatchExactly) {
    EXPECT_EQ(appearanceFromRawValue("dark"), AppSettings::Appearance::dark);
    EXPECT_EQ(appearanceFromRawValue("system"), AppSettings::Appearance::system);
    EXPECT_FALSE(appearanceFromRawValue("Dark").has_value());
    EXPECT_EQ(audienceFromRawValue("Developer"), AppSettings::Audience::developer);
    EXPECT_EQ(audienceFromRawValue("Normal"), AppSettings::Audience::normal);
    EXPECT_FALSE(audienceFromRawValue("developer").has_value());
    EXPECT_EQ(rawValue(AppSettings::Audience::developer), "Developer");
    EXPECT_EQ(rawValue(AppSettings::Appearance::light), "light");
    EXPECT_EQ(appsSortFromRawValue("App size"), AppsModel::Sort::bundle);
    EXPECT_FALSE(appsSortFromRawValue("app size").has_value());
}

TEST_F(AppModelState, ChangeNoticesFollowEachPropertysEqualityRule) {
    AppModel model(inertBackend());
    auto node = makeRoot();
    // The "importantAvailable" case below changes only the third of these three values.
    services::VolumeInfo volume{100, 50, 60};
    const auto a = item("/a", 1, "node_modules", engine::ReclaimSafety::regenerates);
    const auto b = item("/b", 2, "node_modules", engine::ReclaimSafety::regenerates);
    auto aBigger = a;
    aBigger.size = 999;

    // The prepare step runs before the spy is attached, so its own notices are not counted; the
    // assign step is the one being measured.
    struct Case {
        const char* name;
        std::function<void()> prepare;  // sets the starting value, not counted
        std::function<void()> assign;
        void (AppModel::*signal)();
        int notices;
    };
    // Plain values notify only when they change. Root, stats, insights and history notify on every
    // assignment, even of the same or an empty value. Reclaimables compare by id and order, so a
    // size change alone stays silent while a reorder or a new length notifies. Volume compares by
    // value, none included, and the scan task compares by run number.
    const Case cases[] = {
        {"selection same", [&] {}, [&] { model.setSelection(Screen::survey); }, &AppModel::selectionChanged, 0},
        {"selection other", [&] {}, [&] { model.setSelection(Screen::lens); }, &AppModel::selectionChanged, 1},
        {"phase same", [&] {}, [&] { AppModelTestAccess::setScanPhase(model, AppModel::ScanPhase::idle); },
         &AppModel::scanPhaseChanged, 0},
        {"phase other", [&] {}, [&] { AppModelTestAccess::setScanPhase(model, AppModel::ScanPhase::finished); },
         &AppModel::scanPhaseChanged, 1},
        {"items same", [&] { AppModelTestAccess::setItemsScanned(model, 5); },
         [&] { AppModelTestAccess::setItemsScanned(model, 5); }, &AppModel::itemsScannedChanged, 0},
        {"items other", [&] {}, [&] { AppModelTestAccess::setItemsScanned(model, 6); }, &AppModel::itemsScannedChanged,
         1},
        {"bytes same", [&] {}, [&] { AppModelTestAccess::setBytesScanned(model, 0); }, &AppModel::bytesScannedChanged,
         0},
        {"path same", [&] { AppModelTestAccess::setCurrentPath(model, "/x"); },
         [&] { AppModelTestAccess::setCurrentPath(model, "/x"); }, &AppModel::currentPathChanged, 0},
        {"path other", [&] {}, [&] { AppModelTestAccess::setCurrentPath(model, "/y"); }, &AppModel::currentPathChanged,
         1},
        {"blocked same", [&] {}, [&] { AppModelTestAccess::setBlockedPaths(model, 0); }, &AppModel::blockedPathsChanged,
         0},
        {"root same node", [&] { AppModelTestAccess::setRoot(model, node); },
         [&] { AppModelTestAccess::setRoot(model, node); }, &AppModel::rootChanged, 1},
        {"root none over none", [&] { AppModelTestAccess::setRoot(model, nullptr); },
         [&] { AppModelTestAccess::setRoot(model, nullptr); }, &AppModel::rootChanged, 1},
        {"stats none over none", [&] {}, [&] { AppModelTestAccess::setStats(model, std::nullopt); },
         &AppModel::statsChanged, 1},
        {"insights empty over empty", [&] {}, [&] { AppModelTestAccess::setInsights(model, {}); },
         &AppModel::insightsChanged, 1},
        {"history empty over empty", [&] {}, [&] { AppModelTestAccess::setHistory(model, {}); },
         &AppModel::historyChanged, 1},
        {"reclaimables empty over empty", [&] { AppModelTestAccess::setReclaimables(model, {}); },
         [&] { AppModelTestAccess::setReclaimables(model, {}); }, &AppModel::reclaimablesChanged, 0},
        {"reclaimables same ids, other sizes",
         [&] {
             AppModelTestAccess::setReclaimables(model, {a, b});
         },
         [&] {
             AppModelTestAccess::setReclaimables(model, {aBigger, b});
         },
         &AppModel::reclaimablesChanged, 0},
        {"reclaimables other order",
         [&] {
             AppModelTestAccess::setReclaimables(model, {a, b});
         },
         [&] {
             AppModelTestAccess::setReclaimables(model, {b, a});
         },
         &AppModel::reclaimablesChanged, 1},
        {"reclaimables other length",
         [&] {
             AppModelTestAccess::setReclaimables(model, {a, b});
         },
         [&] { AppModelTestAccess::setReclaimables(model, {a}); }, &AppModel::reclaimablesChanged, 1},
        {"volume none over none", [&] { AppModelTestAccess::setVolume(model, std::nullopt); },
         [&] { AppModelTestAccess::setVolume(model, std::nullopt); }, &AppModel::volumeChanged, 0},
        {"volume equal", [&] { AppModelTestAccess::setVolume(model, volume); },
         [&] { AppModelTestAccess::setVolume(model, volume); }, &AppModel::volumeChanged, 0},
        {"volume differs in importantAvailable", [&] { AppModelTestAccess::setVolume(model, volume); },
         [&] {
             AppModelTestAccess::setVolume(model, services::VolumeInfo{100, 50, 61});
         },
         &AppModel::volumeChanged, 1},
        {"volume to none", [&] { AppModelTestAccess::setVolume(model, volume); },
         [&] { AppModelTestAccess::setVolume(model, std::nullopt); }, &AppModel::volumeChanged, 1},
        {"scan task none over none", [&] { AppModelTestAccess::setScanTask(model, std::nullopt); },
         [&] { AppModelTestAccess::setScanTask(model, std::nullopt); }, &AppModel::scanTaskChanged, 0},
        {"scan task same run", [&] { AppModelTestAccess::setScanTask(model, 7); },
         [&] { AppModelTestAccess::setScanTask(model, 7); }, &AppModel::scanTaskChanged, 0},
        {"scan task other run", [&] { AppModelTestAccess::setScanTask(model, 7); },
         [&] { AppModelTestAccess::setScanTask(model, 8); }, &AppModel::scanTaskChanged, 1},
    };
    // All cases share one model, so each starts from what earlier cases left unless its prepare
    // sets a value. For example, "items other" starts from the 5 that "items same" stored and
    // counts one notice going to 6.
    for (const Case& c : cases) {
        c.prepare();
        QSignalSpy spy(&model, c.signal);
        c.assign();
        EXPECT_EQ(spy.count(), c.notices) << c.name;
    }
    // A silent assignment still stores the new value.
    AppModelTestAccess::setReclaimables(model, {a, b});
    AppModelTestAccess::setReclaimables(model, {aBigger, b});
    EXPECT_EQ(model.reclaimables().front().size, 999);
}

// Each module model keeps its own rule. In privacy, setting traces notifies even when empty, while
// selections notify only on change. Tune's search notifies only on change, since "" is its start,
// but memory notifies even for an equal value. The apps sort starts at footprint, so only the
// switch to bundle counts.
TEST_F(AppModelState, ModuleModelsNotifyByTheirOwnRules) {
    AppModel model(inertBackend());
    QSignalSpy traces(model.modules().privacy(), &PrivacyModel::tracesChanged);
    QSignalSpy selected(model.modules().privacy(), &PrivacyModel::selectedChanged);
    PrivacyModelTestAccess::setTraces(*model.modules().privacy(), {});
    PrivacyModelTestAccess::setSelected(*model.modules().privacy(), {});
    PrivacyModelTestAccess::setSelected(*model.modules().privacy(), {"SafariCaches"});
    PrivacyModelTestAccess::setSelected(*model.modules().privacy(), {"SafariCaches"});
    EXPECT_EQ(traces.count(), 1);
    EXPECT_EQ(selected.count(), 1);
    QSignalSpy search(model.modules().tune(), &TuneModel::searchChanged);
    QSignalSpy memory(model.modules().tune(), &TuneModel::memoryChanged);
    model.modules().tune()->setSearch("");
    model.modules().tune()->setSearch("x");
    TuneModelTestAccess::setMemory(*model.modules().tune(), model.modules().tune()->memory());
    EXPECT_EQ(search.count(), 1);
    EXPECT_EQ(memory.count(), 1);
    QSignalSpy sort(model.modules().apps(), &AppsModel::sortChanged);
    model.modules().apps()->setSort(AppsModel::Sort::footprint);
    model.modules().apps()->setSort(AppsModel::Sort::bundle);
    EXPECT_EQ(sort.count(), 1);
}

// The custom deleter records which thread finally frees the old root.
TEST_F(AppModelState, AReplacedTreeIsFreedOffTheMainThreadUnlessAViewHoldsIt) {
    AppModel model(inertBackend());
    std::atomic<bool> freed{false};
    std::thread::id freedOn;
    {
        std::shared_ptr<engine::FSNode> root(new engine::FSNode, [&](engine::FSNode* node) {
            freedOn = std::this_thread::get_id();
            delete node;
            freed = true;
        });
        addNode(root, "/a", 1);
        AppModelTestAccess::setRoot(model, std::move(root));
    }
    AppModelTestAccess::setRoot(model, makeRoot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return freed.load(); }, 10'000));
    // The old tree must have been freed on a thread other than the test's.
    EXPECT_NE(freedOn, std::this_thread::get_id());

    // A view that keeps the old tree keeps all of it.
    auto kept = makeRoot();
    auto child = addNode(kept, "/kept", 5);
    addNode(child, "sub", 5);
    AppModelTestAccess::setRoot(model, kept);
    AppModelTestAccess::setRoot(model, makeRoot());
    // Waiting for background work to settle means any release of the old tree has run before the
    // checks below.
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    // The kept tree is whole: its child, the grandchild under that and the child's path "/kept"
    // are all still there.
    ASSERT_EQ(kept->children.size(), 1u);
    EXPECT_EQ(kept->children[0]->children.size(), 1u);
    EXPECT_EQ(child->path(), "/kept");
}
