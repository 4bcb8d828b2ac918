#include "model/AppsModel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/Trash.h"
#include "support/AppsFixture.h"
#include "support/HostileFiles.h"

namespace tolm::model {
namespace {

constexpr int kWait = 60'000;

using Entry = AppsModel::AppEntry;

Entry entry(std::string path, std::string name, qint64 size) {
    Entry e;
    e.path = std::move(path);
    e.name = std::move(name);
    e.size = size;
    return e;
}

std::vector<std::string> paths(const std::vector<Entry>& apps) {
    std::vector<std::string> out;
    for (const auto& a : apps) out.push_back(a.path);
    return out;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A gate a background fake waits at until the test opens it.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    void wait() {
        std::unique_lock hold(lock);
        changed.wait(hold, [this] { return open; });
    }
    void release() {
        {
            std::lock_guard hold(lock);
            open = true;
        }
        changed.notify_all();
    }
};

// Scans give `listed` (counting the scans), footprints are 1,000 bytes per
// letter of the name, moves are recorded and succeed.
struct Fake {
    std::vector<Entry> listed;
    std::atomic<int> scans{0};
    std::vector<std::string> moved;
    std::set<std::string> refuse;
    Gate* footprintGate = nullptr;

    AppsModel::Backend backend() {
        AppsModel::Backend b;
        b.places = [] { return AppsPlaces{}; };
        b.scanApplications = [this](const AppsPlaces&, engine::CancelFlag&) {
            ++scans;
            return listed;
        };
        b.dataFootprint = [this](const Entry& app, const AppsPlaces&) {
            if (footprintGate) footprintGate->wait();
            return static_cast<qint64>(app.name.size() * 1000);
        };
        b.findLeftovers = [](const Entry& app, const AppsPlaces&) {
            return std::vector<AppLeftover>{{app.path + ".data", 10, {}}};
        };
        b.moveToTrash = [this](const std::string& path) {
            if (refuse.count(path)) {
                return RemovalOutcome{
                    path, RemovalOutcome::Result::failed,
                    QString::fromStdString("Couldn't move " + path + " to the Trash: Permission denied")};
            }
            moved.push_back(path);
            return RemovalOutcome{path, RemovalOutcome::Result::moved, {}};
        };
        return b;
    }
};

void scanAndSettle(AppsModel& model) {
    model.scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, kWait));
}

TEST(AppsModel, StartsEmptySortedByFootprint) {
    Fake fake;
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

TEST(AppsModel, OneScanPerRequestNoneWhileAListIsHeldAndAgainAfterAnEmptyResult) {
    Fake fake;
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

    fake.listed = {entry("/a/One.AppImage", "One", 10)};
    scanAndSettle(model);
    EXPECT_EQ(fake.scans.load(), 2);
    EXPECT_EQ(model.apps().size(), 1u);

    // A held list is never rescanned.
    fake.listed.push_back(entry("/a/Two.AppImage", "Two", 5));
    model.scan();
    EXPECT_FALSE(model.loading());
    QTest::qWait(50);
    EXPECT_EQ(fake.scans.load(), 2);
    EXPECT_EQ(model.apps().size(), 1u);
    EXPECT_TRUE(model.hasScanned());
    EXPECT_EQ(hasScanned.count(), 1);
}

TEST(AppsModel, DataSizesAppearTogetherAfterThePassAndAnUninstalledRowStaysOut) {
    Fake fake;
    Gate gate;
    fake.footprintGate = &gate;
    fake.listed = {entry("/a/Editor", "Editor", 300), entry("/a/Obsidian.AppImage", "Obsidian", 200),
                   entry("/a/krita.appimage", "krita", 100)};
    AppsModel model(fake.backend());
    QSignalSpy changes(&model, &AppsModel::appsChanged);
    scanAndSettle(model);
    ASSERT_EQ(changes.count(), 1);
    for (const auto& app : model.apps()) EXPECT_EQ(app.dataTotal, 0);

    // Uninstalled while the pass runs.
    EXPECT_TRUE(model.uninstall("/a/Obsidian.AppImage", {}));
    ASSERT_EQ(changes.count(), 2);
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 3; }, kWait));
    EXPECT_EQ(paths(model.apps()), (std::vector<std::string>{"/a/Editor", "/a/krita.appimage"}));
    EXPECT_EQ(model.apps()[0].dataTotal, 6000);
    EXPECT_EQ(model.apps()[1].dataTotal, 5000);
}

TEST(AppsModel, SortedAppsIsStableUnderBothOrdersAndLeavesAppsAlone) {
    Fake fake;
    AppsModel model(fake.backend());
    auto a = entry("/a", "a", 300);
    auto b = entry("/b", "b", 200);
    b.dataTotal = 100;  // total 300, equal to a's
    auto c = entry("/c", "c", 200);
    c.dataTotal = 500;
    auto d = entry("/d", "d", 200);
    model.setApps({a, b, c, d});
    QSignalSpy sortChanges(&model, &AppsModel::sortChanged);
    EXPECT_EQ(paths(model.sortedApps()), (std::vector<std::string>{"/c", "/a", "/b", "/d"}));
    model.setSort(AppsModel::Sort::bundle);
    model.setSort(AppsModel::Sort::bundle);
    EXPECT_EQ(sortChanges.count(), 1);
    EXPECT_EQ(paths(model.sortedApps()), (std::vector<std::string>{"/a", "/b", "/c", "/d"}));
    EXPECT_EQ(paths(model.apps()), (std::vector<std::string>{"/a", "/b", "/c", "/d"}));
}

TEST(AppsModel, UninstallMovesTheApplicationFirstThenItsLeftovers) {
    Fake fake;
    fake.listed = {entry("/a/Editor", "Editor", 300)};
    AppsModel model(fake.backend());
    scanAndSettle(model);
    model.setMessage("old");
    EXPECT_TRUE(model.uninstall("/a/Editor", {{"/c/editor", 1, {}}, {"/d/org.x.Editor", 2, {}}}));
    EXPECT_EQ(fake.moved, (std::vector<std::string>{"/a/Editor", "/c/editor", "/d/org.x.Editor"}));
    EXPECT_TRUE(model.apps().empty());
    EXPECT_EQ(model.message(), "");
}

TEST(AppsModel, AnApplicationThatCannotMoveKeepsEverythingAndSaysSo) {
    Fake fake;
    fake.listed = {entry("/a/Editor", "Editor", 300)};
    fake.refuse = {"/a/Editor"};
    AppsModel model(fake.backend());
    scanAndSettle(model);
    QSignalSpy changes(&model, &AppsModel::appsChanged);
    EXPECT_FALSE(model.uninstall("/a/Editor", {{"/c/editor", 1, {}}}));
    EXPECT_TRUE(fake.moved.empty());
    EXPECT_EQ(paths(model.apps()), (std::vector<std::string>{"/a/Editor"}));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model.message(), "Couldn't move /a/Editor to the Trash: Permission denied");
}

TEST(AppsModel, LeftoversThatCannotMoveAreReportedAndTheOthersStillMove) {
    Fake fake;
    fake.listed = {entry("/a/Editor", "Editor", 300)};
    fake.refuse = {"/c/editor"};
    AppsModel model(fake.backend());
    scanAndSettle(model);
    EXPECT_TRUE(model.uninstall("/a/Editor", {{"/c/editor", 1, {}}, {"/d/org.x.Editor", 2, {}}}));
    EXPECT_EQ(fake.moved, (std::vector<std::string>{"/a/Editor", "/d/org.x.Editor"}));
    EXPECT_TRUE(model.apps().empty());
    EXPECT_EQ(model.message(),
              "Moved Editor to the Trash, but 1 of its leftovers stayed. "
              "Couldn't move /c/editor to the Trash: Permission denied");
}

TEST(AppsModel, LeftoversAreMeasuredOffTheMainThreadForALiveReceiver) {
    Fake fake;
    AppsModel model(fake.backend());
    std::vector<AppLeftover> got;
    bool called = false;
    {
        QObject receiver;
        model.measureLeftovers(entry("/a/X", "X", 1), &receiver, [&](std::vector<AppLeftover> l) {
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
        model.measureLeftovers(entry("/a/Y", "Y", 1), receiver, [&](std::vector<AppLeftover>) { called = true; });
        delete receiver;
    }
    QTest::qWait(100);
    EXPECT_FALSE(called);
}

// Two versions of one application share ~/.config/Shared: uninstalling one
// lists the folder as shared and leaves it for the other.
TEST(AppsModel, AnUninstallLeavesAPlaceAnotherApplicationStillUses) {
    test::AppsFixture home;
    home.file("Applications/Shared-1.0.AppImage", 1'000);
    home.file("Applications/Shared-2.0.AppImage", 2'000);
    home.file(".config/Shared/settings.json", 1'000);
    home.file(".cache/shared/blob", 1'000);
    std::vector<std::string> moved;
    AppsModel::Backend backend = AppsModel::Backend::system({}, [&](const std::string& path) {
        moved.push_back(path);
        return RemovalOutcome{path, RemovalOutcome::Result::moved, {}};
    });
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
    for (const AppLeftover& leftover : leftovers) EXPECT_EQ(leftover.sharedWith, "Shared-2.0.AppImage");

    EXPECT_TRUE(model.uninstall(older.path, leftovers));
    EXPECT_EQ(moved, std::vector<std::string>{older.path});
    EXPECT_EQ(model.apps().size(), 1u);
}

// A FIFO among the desktop entries once kept the scan from ending and then
// quitting from finishing: the scan ends, and the model goes at once.
TEST(AppsModel, AFifoAmongTheDesktopEntriesNeitherStallsTheScanNorQuitting) {
    test::AppsFixture home;
    home.fill();
    const std::string fifo = home.home(".local/share/applications/stall.desktop");
    ASSERT_TRUE(test::makeHostile(test::HostileKind::fifo, fifo));
    AppsModel::Backend backend = AppsModel::Backend::system({}, [](const std::string& path) {
        return RemovalOutcome{path, RemovalOutcome::Result::moved, {}};
    });
    backend.places = [&] { return home.places(); };
    auto model = std::make_unique<AppsModel>(backend);
    model->scan();
    const bool ended = QTest::qWaitFor([&] { return !model->loading(); }, 5'000);
    EXPECT_TRUE(ended);
    // Either way, let a stalled job go before the model joins it.
    if (!ended) test::releaseFifo(fifo);
    EXPECT_EQ(model->apps().size(), 3u);
    const auto start = std::chrono::steady_clock::now();
    model.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// The whole road on a fixture home: the catalogue finds the three
// applications, measures them, and an uninstall moves the application and
// then its leftovers into the fixture's own Trash.
TEST(AppsModel, UninstallOnAFixtureHomeMovesEverythingIntoTheTrash) {
    test::AppsFixture home;
    home.fill();
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.places().dataHome));
    {
        std::vector<std::string> order;
        AppsModel::Backend backend = AppsModel::Backend::system({}, [&](const std::string& path) {
            order.push_back(path);
            return outcomeFrom(engine::removeItem(engine::listedNow(path), RemovalMode::trash, {}));
        });
        backend.places = [&] { return home.places(); };
        AppsModel model(backend);
        scanAndSettle(model);
        ASSERT_EQ(model.apps().size(), 3u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.apps()[0].dataTotal > 0; }, kWait));
        EXPECT_EQ(model.apps()[2].name, "krita");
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

        EXPECT_TRUE(model.uninstall(krita.path, leftovers));
        EXPECT_EQ(order,
                  (std::vector<std::string>{krita.path, home.home(".local/share/krita"),
                                            home.home(".local/share/applications/appimagekit_1-krita.desktop")}));
        EXPECT_EQ(model.message(), "");
        EXPECT_EQ(model.apps().size(), 2u);
        for (const auto& path : order) EXPECT_FALSE(exists(path)) << path;
        const std::string files = home.places().trash + "/files/";
        EXPECT_TRUE(exists(files + "krita-5.2.2.appimage"));
        EXPECT_TRUE(exists(files + "krita"));
        EXPECT_TRUE(exists(files + "appimagekit_1-krita.desktop"));
        EXPECT_TRUE(exists(home.home(".config/obsidian")));
    }
    qputenv("XDG_DATA_HOME", savedData);
}

}  // namespace
}  // namespace tolm::model
