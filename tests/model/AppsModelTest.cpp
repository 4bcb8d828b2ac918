/*
 * Tests AppsModel, which scans for installed applications, sorts them, measures their leftovers in
 * the background and uninstalls an application and then its leftovers through a trash callback.
 * Most tests use FakeAppsCatalogue, whose listed entries, gates, refusals and held trash calls let
 * a test control each step. The last tests use the system backend on a fixture home or the
 * temporary home with a real Trash. The usual order is scan, wait for loading to end, measure
 * leftovers if needed, then uninstall. Each test then checks the order of trashed paths, the rows,
 * the message and the uninstalling set.
 */
#include "model/AppsModel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/ModuleModels.h"
#include "support/AppsFixture.h"
#include "support/BackgroundIdle.h"
#include "support/FakeAppsCatalogue.h"
#include "support/HostileFiles.h"
#include "support/ModelTestAccess.h"
#include "support/RemovalOutcomes.h"
#include "support/TempHome.h"

namespace tolm::model {
namespace {

// Timeout in milliseconds for each wait on background work below.
constexpr int kWait = 60'000;

using Entry = AppsModel::AppEntry;
using tolm::test::appEntry;
using tolm::test::FakeAppsCatalogue;
using tolm::test::Gate;

// Keeps the entries' order, so one assertion can compare a whole row order.
std::vector<std::string> paths(const std::vector<Entry>& apps) {
    std::vector<std::string> out;
    for (const auto& a : apps) out.push_back(a.path);
    return out;
}

// Uses lstat, so a dangling symlink or a FIFO still counts as present and nothing is followed. Any
// lstat failure reads as absent.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A leftover as a listing found it, with a made-up identity.
AppLeftover leftover(std::string path, qint64 size, std::uint64_t inode) {
    // Only the inode differs between leftovers of one test, which keeps their identities distinct.
    return {std::move(path), size, {}, engine::ItemIdentity{engine::FileID{1, inode}, {}}};
}

// What a BackgroundTrash that moves everything gives back.
BackgroundTrash movingTrash(std::vector<std::string>& order) {
    // Records each item's path in call order and reports every one as removed. It calls done
    // before returning, so an uninstall driven by it has finished by the time uninstall returns.
    // Anchors and the precheck are ignored, and order is captured by reference, so it must outlive
    // the backend.
    return [&order](std::vector<engine::ListedItem> items, std::vector<engine::Anchor>, RemovalDone done,
                    RemovalPrecheck) {
        std::vector<engine::RemovalOutcome> outcomes;
        for (const auto& item : items) {
            order.push_back(item.path);
            outcomes.push_back(tolm::test::outcomeOf(item.path, engine::RemovalOutcome::Result::removed));
        }
        done(std::move(outcomes));
    };
}

// ASSERT_TRUE in a void helper only returns from the helper, so on a timeout the test is marked
// failed but the caller keeps running.
void scanAndSettle(AppsModel& model) {
    model.scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, kWait));
}

// Also pins the raw strings of both sort values, and shows that parsing them back is
// case-sensitive: "app size" gives no value.
TEST(AppsModel, StartsEmptySortedByFootprint) {
    FakeAppsCatalogue fake;
    AppsModel model(fake.backend());
    EXPECT_EQ(model.sort(), AppsModel::Sort::footprint);
    EXPECT_TRUE(model.apps().empty());
    EXPECT_FALSE(model.loading());
    EXPECT_FALSE(model.hasScanned());
    EXPECT_EQ(rawValue(AppsModel::Sort::footprint), "Total footprint");
    EXPECT_EQ(rawValue(AppsModel::Sort::bundle), "App size");
    EXPECT_EQ(appsSortFromRawValue("App size"), AppsModel::Sort::bundle);
    EXPECT_EQ(appsSortFromRawValue("app size"), std::nullopt);
}

// Traces the scan rule. The first scan sets hasScanned and loading at once, and a second request
// while it runs adds no scan. An empty result allows another scan, and once a non-empty list is
// held a further request neither loads nor asks the catalogue, so the added Two is never seen.
TEST(AppsModel, OneScanPerRequestNoneWhileAListIsHeldAndAgainAfterAnEmptyResult) {
    FakeAppsCatalogue fake;
    AppsModel model(fake.backend());
    QSignalSpy hasScanned(&model, &AppsModel::hasScannedChanged);

    // Empty result: the next request scans again.
    model.scan();
    EXPECT_TRUE(model.hasScanned());
    EXPECT_TRUE(model.loading());
    model.scan();  // while one runs: nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, kWait));
    EXPECT_EQ(fake.scans.load(), 1);
    EXPECT_TRUE(model.apps().empty());

    fake.listed = {appEntry("/a/One.AppImage", "One", 10)};
    scanAndSettle(model);
    EXPECT_EQ(fake.scans.load(), 2);
    EXPECT_EQ(model.apps().size(), 1u);

    // A held list is never rescanned.
    fake.listed.push_back(appEntry("/a/Two.AppImage", "Two", 5));
    model.scan();
    EXPECT_FALSE(model.loading());
    // Lets any background job finish, so the unchanged scan count is not read too early.
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_EQ(fake.scans.load(), 2);
    EXPECT_EQ(model.apps().size(), 1u);
    EXPECT_TRUE(model.hasScanned());
    // hasScannedChanged fires once across all of the requests above.
    EXPECT_EQ(hasScanned.count(), 1);
}

// The gate holds the data-size pass, so after the scan every dataTotal is still zero and
// appsChanged has fired once.
TEST(AppsModel, DataSizesAppearTogetherAfterThePassAndAnUninstalledRowStaysOut) {
    FakeAppsCatalogue fake;
    Gate gate;
    fake.footprintGate = &gate;
    fake.listed = {appEntry("/a/Editor", "Editor", 300), appEntry("/a/Obsidian.AppImage", "Obsidian", 200),
                   appEntry("/a/krita.appimage", "krita", 100)};
    AppsModel model(fake.backend());
    QSignalSpy changes(&model, &AppsModel::appsChanged);
    scanAndSettle(model);
    ASSERT_EQ(changes.count(), 1);
    for (const auto& app : model.apps()) EXPECT_EQ(app.dataTotal, 0);

    // Uninstalled while the pass runs.
    EXPECT_TRUE(model.uninstall(model.apps()[1], {}));
    ASSERT_EQ(changes.count(), 2);
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 3; }, kWait));
    EXPECT_EQ(paths(model.apps()), (std::vector<std::string>{"/a/Editor", "/a/krita.appimage"}));
    EXPECT_EQ(model.apps()[0].dataTotal, 6000);
    EXPECT_EQ(model.apps()[1].dataTotal, 5000);
}

// Footprint order is bundle size plus dataTotal, descending: c is 200+500=700, a and b tie at 300
// and keep their listed order, and d is 200. Bundle order is a at 300, then b, c and d tied at 200
// in listed order. Setting the same sort twice signals once, and apps() keeps its stored order
// throughout.
TEST(AppsModel, SortedAppsIsStableUnderBothOrdersAndLeavesAppsAlone) {
    FakeAppsCatalogue fake;
    AppsModel model(fake.backend());
    auto a = appEntry("/a", "a", 300);
    auto b = appEntry("/b", "b", 200);
    b.dataTotal = 100;  // total 300, equal to a's
    auto c = appEntry("/c", "c", 200);
    c.dataTotal = 500;
    auto d = appEntry("/d", "d", 200);
    AppsModelTestAccess::setApps(model, {a, b, c, d});
    QSignalSpy sortChanges(&model, &AppsModel::sortChanged);
    EXPECT_EQ(paths(model.sortedApps()), (std::vector<std::string>{"/c", "/a", "/b", "/d"}));
    model.setSort(AppsModel::Sort::bundle);
    model.setSort(AppsModel::Sort::bundle);
    EXPECT_EQ(sortChanges.count(), 1);
    EXPECT_EQ(paths(model.sortedApps()), (std::vector<std::string>{"/a", "/b", "/c", "/d"}));
    EXPECT_EQ(paths(model.apps()), (std::vector<std::string>{"/a", "/b", "/c", "/d"}));
}

// The application goes alone in one trash call and both leftovers in a second, each with its
// listed identity. Success clears the row, the earlier message and the uninstalling set.
TEST(AppsModel, UninstallMovesTheApplicationFirstThenItsLeftovers) {
    FakeAppsCatalogue fake;
    Entry editor = appEntry("/a/Editor", "Editor", 300);
    editor.identity = engine::ItemIdentity{engine::FileID{1, 11}, {}};
    fake.listed = {editor};
    AppsModel model(fake.backend());
    scanAndSettle(model);
    AppsModelTestAccess::setMessage(model, "old");
    EXPECT_TRUE(model.uninstall(model.apps()[0], {leftover("/c/editor", 1, 12), leftover("/d/org.x.Editor", 2, 13)}));
    EXPECT_EQ(fake.trash.moved, (std::vector<std::string>{"/a/Editor", "/c/editor", "/d/org.x.Editor"}));
    // Each item goes as it was listed: the application alone first, then its leftovers.
    ASSERT_EQ(fake.trash.calls.size(), 2u);
    EXPECT_EQ(fake.trash.calls[0].items, (std::vector<engine::ListedItem>{{"/a/Editor", {{1, 11}, {}}}}));
    EXPECT_EQ(fake.trash.calls[1].items,
              (std::vector<engine::ListedItem>{{"/c/editor", {{1, 12}, {}}}, {"/d/org.x.Editor", {{1, 13}, {}}}}));
    EXPECT_TRUE(model.apps().empty());
    EXPECT_EQ(model.message(), "");
    EXPECT_TRUE(model.uninstalling().empty());
}

// A refused application move ends the uninstall before its leftovers: only its path is asked for,
// the row stays, no appsChanged fires, and the message gives the path and the reason. uninstall
// still returns true here although nothing moved.
TEST(AppsModel, AnApplicationThatCannotMoveKeepsEverythingAndSaysSo) {
    FakeAppsCatalogue fake;
    fake.listed = {appEntry("/a/Editor", "Editor", 300)};
    fake.refuse("/a/Editor");
    AppsModel model(fake.backend());
    scanAndSettle(model);
    QSignalSpy changes(&model, &AppsModel::appsChanged);
    EXPECT_TRUE(model.uninstall(model.apps()[0], {leftover("/c/editor", 1, 12)}));
    EXPECT_TRUE(fake.trash.moved.empty());
    EXPECT_EQ(fake.trash.askedPaths(), std::vector<std::string>{"/a/Editor"});
    EXPECT_EQ(paths(model.apps()), (std::vector<std::string>{"/a/Editor"}));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model.message(), "Couldn't move /a/Editor to the Trash: Permission denied");
    EXPECT_TRUE(model.uninstalling().empty());
}

// A refused leftover does not stop the rest. The application and the other leftover move, the row
// goes, and the message counts the leftover that stayed, then quotes its failure.
TEST(AppsModel, LeftoversThatCannotMoveAreReportedAndTheOthersStillMove) {
    FakeAppsCatalogue fake;
    fake.listed = {appEntry("/a/Editor", "Editor", 300)};
    fake.refuse("/c/editor");
    AppsModel model(fake.backend());
    scanAndSettle(model);
    EXPECT_TRUE(model.uninstall(model.apps()[0], {leftover("/c/editor", 1, 12), leftover("/d/org.x.Editor", 2, 13)}));
    EXPECT_EQ(fake.trash.moved, (std::vector<std::string>{"/a/Editor", "/d/org.x.Editor"}));
    EXPECT_TRUE(model.apps().empty());
    EXPECT_EQ(model.message(),
              "Moved Editor to the Trash, but 1 of its leftovers stayed. "
              "Couldn't move /c/editor to the Trash: Permission denied");
}

// The moves run in the background: until each step's outcome is in, the
// application is uninstalling, its row stays, nothing is said, and a second
// uninstall of it starts nothing.
TEST(AppsModel, AnUninstallIsBusyUntilItsOutcomesAreIn) {
    // With hold set, each trash call waits until answerNext answers it, so the model can be
    // inspected between the application step and the leftover step.
    FakeAppsCatalogue fake;
    fake.trash.hold = true;
    fake.listed = {appEntry("/a/Editor", "Editor", 300), appEntry("/a/Viewer", "Viewer", 200)};
    AppsModel model(fake.backend());
    scanAndSettle(model);
    QSignalSpy busy(&model, &AppsModel::uninstallingChanged);
    QSignalSpy changes(&model, &AppsModel::appsChanged);
    const Entry editor = model.apps()[0];

    EXPECT_TRUE(model.uninstall(editor, {leftover("/c/editor", 1, 12)}));
    EXPECT_EQ(model.uninstalling(), std::set<std::string>{"/a/Editor"});
    EXPECT_TRUE(model.isUninstalling("/a/Editor"));
    EXPECT_FALSE(model.isUninstalling("/a/Viewer"));
    EXPECT_EQ(busy.count(), 1);
    // A second uninstall of the busy application returns false and makes no new trash call.
    EXPECT_FALSE(model.uninstall(editor, {}));
    EXPECT_EQ(fake.trash.calls.size(), 1u);

    // The application moved: its leftovers go next; still busy, row still there.
    ASSERT_TRUE(fake.trash.answerNext());
    EXPECT_EQ(fake.trash.calls.size(), 2u);
    EXPECT_TRUE(model.isUninstalling("/a/Editor"));
    EXPECT_EQ(paths(model.apps()), (std::vector<std::string>{"/a/Editor", "/a/Viewer"}));
    EXPECT_EQ(changes.count(), 0);

    // Answering the leftover step ends the uninstall. The row goes in one appsChanged, and
    // uninstallingChanged fires a second time as the busy state ends.
    ASSERT_TRUE(fake.trash.answerNext());
    EXPECT_EQ(paths(model.apps()), std::vector<std::string>{"/a/Viewer"});
    EXPECT_TRUE(model.uninstalling().empty());
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(fake.trash.moved, (std::vector<std::string>{"/a/Editor", "/c/editor"}));
}

// The first block waits while the receiver lives and gets one leftover back. The second deletes
// the receiver right after asking, and once background work is idle the callback has still not
// run.
TEST(AppsModel, LeftoversAreMeasuredOffTheMainThreadForALiveReceiver) {
    FakeAppsCatalogue fake;
    AppsModel model(fake.backend());
    std::vector<AppLeftover> got;
    bool called = false;
    {
        QObject receiver;
        model.measureLeftovers(appEntry("/a/X", "X", 1), &receiver, [&](std::vector<AppLeftover> l) {
            got = std::move(l);
            called = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return called; }, kWait));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "/a/X.data");

    called = false;
    {
        auto* receiver = new QObject;
        model.measureLeftovers(appEntry("/a/Y", "Y", 1), receiver, [&](std::vector<AppLeftover>) { called = true; });
        delete receiver;
    }
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_FALSE(called);
}

// Two versions of one application share ~/.config/Shared: uninstalling one
// lists the folder as shared and leaves it for the other.
TEST(AppsModel, AnUninstallLeavesAPlaceAnotherApplicationStillUses) {
    tolm::test::AppsFixture home;
    home.file("Applications/Shared-1.0.AppImage", 1'000);
    home.file("Applications/Shared-2.0.AppImage", 2'000);
    home.file(".config/Shared/settings.json", 1'000);
    home.file(".cache/shared/blob", 1'000);
    std::vector<std::string> moved;
    // The system backend with a trash that moves items before it returns; places then points at
    // the fixture home, so the scan sees only its files.
    AppsModel::Backend backend = AppsModel::Backend::system({}, movingTrash(moved));
    backend.places = [&] { return home.places(); };
    AppsModel model(backend);
    scanAndSettle(model);
    ASSERT_EQ(model.apps().size(), 2u);
    const auto it = std::find_if(model.apps().begin(), model.apps().end(),
                                 [](const Entry& e) { return e.path.ends_with("Shared-1.0.AppImage"); });
    ASSERT_NE(it, model.apps().end());
    const Entry older = *it;

    std::vector<AppLeftover> leftovers;
    bool measured = false;
    model.measureLeftovers(older, &model, [&](std::vector<AppLeftover> l) {
        leftovers = std::move(l);
        measured = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return measured; }, kWait));
    ASSERT_EQ(leftovers.size(), 2u);
    // Both leftovers name the newer version as sharing them, so the uninstall moves only the older
    // application's path and one row remains.
    for (const AppLeftover& leftover : leftovers) EXPECT_EQ(leftover.sharedWith, "Shared-2.0.AppImage");

    EXPECT_TRUE(model.uninstall(older, leftovers));
    EXPECT_EQ(moved, std::vector<std::string>{older.path});
    EXPECT_EQ(model.apps().size(), 1u);
}

// A FIFO among the desktop entries once kept the scan from ending and then
// quitting from finishing: the scan ends, and the model goes at once.
TEST(AppsModel, AFifoAmongTheDesktopEntriesNeitherStallsTheScanNorQuitting) {
    tolm::test::AppsFixture home;
    home.fill();
    const std::string fifo = home.home(".local/share/applications/stall.desktop");
    ASSERT_TRUE(tolm::test::makeHostile(tolm::test::HostileKind::fifo, fifo));
    std::vector<std::string> moved;
    AppsModel::Backend backend = AppsModel::Backend::system({}, movingTrash(moved));
    backend.places = [&] { return home.places(); };
    auto model = std::make_unique<AppsModel>(backend);
    model->scan();
    // Waits 5 seconds rather than kWait, so a stalled scan fails quickly.
    const bool ended = QTest::qWaitFor([&] { return !model->loading(); }, 5'000);
    EXPECT_TRUE(ended);
    // Either way, let a stalled job go before the model joins it.
    if (!ended) tolm::test::releaseFifo(fifo);
    // The FIFO adds no row: the count matches the three applications of the filled fixture.
    EXPECT_EQ(model->apps().size(), 3u);
    const auto start = std::chrono::steady_clock::now();
    // Destroying the model joins its background work; the 5-second bound catches a join stuck
    // behind a blocked read.
    model.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The whole road on a fixture home: the catalogue finds the three
// applications, measures them, and an uninstall moves the application and
// then its leftovers into the fixture's own Trash.
TEST(AppsModel, UninstallOnAFixtureHomeMovesEverythingIntoTheTrash) {
    tolm::test::AppsFixture home;
    home.fill();
    // Points the data home, and so the engine's Trash, at the fixture. The saved value is restored
    // only after the inner block has destroyed the model.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.places().dataHome));
    {
        std::vector<std::string> order;
        // The engine's removal, here on the main thread, under the listing's anchors.
        AppsModel::Backend backend =
            AppsModel::Backend::system({}, [&](std::vector<engine::ListedItem> items,
                                               std::vector<engine::Anchor> anchors, RemovalDone done, RemovalPrecheck) {
                std::vector<engine::RemovalOutcome> outcomes;
                for (const engine::ListedItem& item : items) {
                    order.push_back(item.path);
                    // Each item is really moved to the Trash, checked against the anchors the
                    // listing handed over.
                    outcomes.push_back(engine::removeItem(item, RemovalMode::trash, RemovalRules{"", {}, {}, anchors}));
                }
                done(std::move(outcomes));
            });
        backend.places = [&] { return home.places(); };
        AppsModel model(backend);
        scanAndSettle(model);
        ASSERT_EQ(model.apps().size(), 3u);
        // dataTotal fills in after loading ends, so sizes are read only once the pass has run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.apps()[0].dataTotal > 0; }, kWait));
        EXPECT_EQ(model.apps()[2].name, "krita");
        // krita is the third row, and its data total equals the allocated size of its brushes
        // folder.
        EXPECT_EQ(model.apps()[2].dataTotal, home.tree().allocated("home/.local/share/krita/brushes"));

        const Entry krita = model.apps()[2];
        std::vector<AppLeftover> leftovers;
        bool measured = false;
        model.measureLeftovers(krita, &model, [&](std::vector<AppLeftover> l) {
            leftovers = std::move(l);
            measured = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return measured; }, kWait));
        ASSERT_EQ(leftovers.size(), 2u);
        // Each is listed with its own identity, under the folders it was found in.
        EXPECT_EQ(krita.identity, engine::identityAt(krita.path));
        for (const AppLeftover& l : leftovers) EXPECT_EQ(l.identity, engine::identityAt(l.path)) << l.path;
        std::vector<std::string> anchored;
        // Each anchor still matches the folder now at its path, and the five place folders checked
        // below are all anchored.
        for (const engine::Anchor& anchor : model.anchors()) {
            EXPECT_EQ(anchor.identity, engine::anchorNow(anchor.path).identity) << anchor.path;
            anchored.push_back(anchor.path);
        }
        for (const std::string& folder : {home.places().home, home.places().dataHome, home.places().configHome,
                                          home.places().applications, home.places().desktopEntries}) {
            EXPECT_NE(std::find(anchored.begin(), anchored.end(), folder), anchored.end()) << folder;
        }

        EXPECT_TRUE(model.uninstall(krita, leftovers));
        // The application goes first, then its data folder, then its desktop entry.
        EXPECT_EQ(order,
                  (std::vector<std::string>{krita.path, home.home(".local/share/krita"),
                                            home.home(".local/share/applications/appimagekit_1-krita.desktop")}));
        EXPECT_EQ(model.message(), "");
        EXPECT_EQ(model.apps().size(), 2u);
        for (const auto& path : order) EXPECT_FALSE(exists(path)) << path;
        const std::string files = home.places().trash + "/files/";
        // Items arrive in the fixture's Trash under their own names, and the unrelated obsidian
        // config is left in place.
        EXPECT_TRUE(exists(files + "krita-5.2.2.appimage"));
        EXPECT_TRUE(exists(files + "krita"));
        EXPECT_TRUE(exists(files + "appimagekit_1-krita.desktop"));
        EXPECT_TRUE(exists(home.home(".config/obsidian")));
    }
    qputenv("XDG_DATA_HOME", savedData);
}

// XDG_DATA_HOME (and so the Trash) in a fresh folder of the temporary home
// for one test.
class FreshTrash {
public:
    // Saves the current value first so the destructor can restore it; the folder, with anything
    // trashed into it, is removed on destruction.
    FreshTrash() : m_saved(qgetenv("XDG_DATA_HOME")), m_folder(tolm::test::tempHome() + "/data-apps-swap") {
        std::filesystem::create_directories(m_folder);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_folder));
    }
    ~FreshTrash() {
        qputenv("XDG_DATA_HOME", m_saved);
        std::filesystem::remove_all(m_folder);
    }
    // Returns the names in the Trash's files folder, sorted. A missing folder gives an empty list,
    // because the error-code iterator yields no entries instead of throwing.
    std::vector<std::string> trashed() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder + "/Trash/files", error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    QByteArray m_saved;
    std::string m_folder;
};

// The application or its leftover is swapped for another folder of the same
// name after it was listed: the application's one removal path, on the real
// engine, refuses it and says why; nothing else moves.
TEST(AppsModel, AnItemSwappedAfterItWasListedIsRefusedAndNothingElseMoves) {
    namespace fs = std::filesystem;
    enum class Swapped { application, leftover };
    // Runs the same scenario twice: once the application is swapped, once its leftover.
    for (const Swapped swapped : {Swapped::application, Swapped::leftover}) {
        SCOPED_TRACE(swapped == Swapped::application ? "application" : "leftover");
        const std::string home = tolm::test::tempHome();
        const std::string app = home + "/Applications/Swapper";
        const std::string leftover = home + "/.config/Swapper";
        fs::create_directories(app + "/usr/bin");
        std::ofstream(app + "/AppRun") << "#!/bin/sh\n";
        fs::permissions(app + "/AppRun", fs::perms::owner_all);
        std::ofstream(app + "/usr/bin/swapper") << "binary";
        fs::create_directories(leftover);
        std::ofstream(leftover + "/settings.json") << "{}";
        {
            FreshTrash trash;
            // The full AppModel on the system backend, so removal goes through the engine's own
            // checks rather than a test trash.
            AppModel model(AppModel::Backend::system());
            AppsModel& apps = *model.modules().apps();
            scanAndSettle(apps);
            ASSERT_EQ(paths(apps.apps()), std::vector<std::string>{app});
            const Entry listed = apps.apps().front();
            std::vector<AppLeftover> leftovers;
            bool measured = false;
            apps.measureLeftovers(listed, &apps, [&](std::vector<AppLeftover> l) {
                leftovers = std::move(l);
                measured = true;
            });
            ASSERT_TRUE(QTest::qWaitFor([&] { return measured; }, kWait));
            ASSERT_EQ(leftovers.size(), 1u);
            ASSERT_EQ(leftovers.front().path, leftover);

            // Another folder now stands where the listed one was.
            const std::string target = swapped == Swapped::application ? app : leftover;
            // The listed folder is renamed aside and a new one made at the same path, so the path
            // matches but the identity does not.
            fs::rename(target, target + ".listed");
            fs::create_directories(target + "/other");

            apps.uninstall(listed, leftovers);
            // The outcome arrives in the background, so the test waits for a message instead of
            // reading it at once.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !apps.message().isEmpty(); }, kWait));
            const QString refusal =
                QString::fromStdString(target + " was not moved to the Trash: it has changed since it was listed.");
            // A refused application stops everything: its row is kept, the Trash is empty and the
            // leftover is intact. A refused leftover still lets the application go, so its row
            // goes and only Swapper is trashed.
            if (swapped == Swapped::application) {
                EXPECT_EQ(apps.message(), refusal);
                EXPECT_EQ(paths(apps.apps()), std::vector<std::string>{app});
                EXPECT_EQ(trash.trashed(), std::vector<std::string>{});
                EXPECT_TRUE(exists(leftover + "/settings.json"));
            } else {
                EXPECT_EQ(apps.message(), "Moved Swapper to the Trash, but 1 of its leftovers stayed. " + refusal);
                EXPECT_TRUE(apps.apps().empty());
                EXPECT_EQ(trash.trashed(), std::vector<std::string>{"Swapper"});
                EXPECT_FALSE(exists(app));
            }
            // In both cases the new folder and the renamed original are left untouched.
            EXPECT_TRUE(exists(target + "/other"));
            EXPECT_TRUE(exists(target + ".listed"));
        }
        // Clears this round's folders after FreshTrash has restored the data home, so the next
        // round starts from nothing.
        fs::remove_all(home + "/Applications");
        fs::remove_all(leftover);
        fs::remove_all(leftover + ".listed");
    }
}

}  // namespace
}  // namespace tolm::model
