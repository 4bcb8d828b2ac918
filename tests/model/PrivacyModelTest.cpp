/*
 * Tests PrivacyModel, which lists browser and system traces under a home folder with their sizes,
 * ticks some by default, and clears the ticked ones into the Trash. A clear skips any trace that a
 * running browser, or a program with a file or working folder inside it, holds. Most tests use the
 * FakePrivacyHome fixture, whose process list, holders, failing paths and held Trash the tests set
 * directly. They list traces synchronously through `scan`, and clear through `clear`, which waits
 * for the `cleared` report. The later tests use AppModel's own instance, with the real engine on
 * the temp home, to check that the looks at running programs and the moves happen off the main
 * thread. They also check that a link into a profile is followed, and that a folder swapped in
 * after the listing is refused.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/reclaim/ItemSize.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/ModuleModels.h"
#include "model/PrivacyModel.h"
#include "support/FakePrivacyHome.h"
#include "support/ModelTestAccess.h"
#include "support/RemovalOutcomes.h"
#include "support/TrashContents.h"

using tolm::model::PrivacyModelTestAccess;

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
using tolm::test::trashedNames;

namespace {

// A decimal megabyte, matching the sizes the fixture places.
constexpr qint64 kMB = 1'000'000;

// The fixture home of the Privacy tests (traces with faked sizes, a process
// list the test controls, a Trash that moves for real, at once or when the
// test lets it go on) in a fresh data folder.
class PrivacyModelTest : public FreshDataHome, protected tolm::test::FakePrivacyHome {
protected:
    // Lists synchronously through the model's own steps.
    void scan(PrivacyModel& model) {
        // Lists the traces and applies them on the calling thread. This skips the background job
        // that `scanIfNeeded` would start, so a test can check the rows straight away.
        const PrivacyModel::Backend b = backend();
        model.applyTraces(PrivacyModel::listTraces(home(), b.sizeOfItem, b.processSnapshot));
    }

    // Looks at the running programs again and waits for the look.
    static void look(PrivacyModel& model) {
        // Starts a fresh look at the running programs and waits up to 10 s for it to end. The
        // ASSERT only leaves this helper, not the calling test.
        model.refreshRunning();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.lookingAtRunning(); }, 10'000));
    }

    // Clears and waits for the outcome; an empty report when none started.
    static PrivacyModel::ClearReport clear(PrivacyModel& model) {
        // The connection is made before `clearSelected` is called, so a report that is emitted
        // straight away is not missed. The local receiver ends the connection when the helper
        // returns. If `clearSelected` returns false, no clear started and the report stays empty.
        std::optional<PrivacyModel::ClearReport> report;
        QObject receiver;
        QObject::connect(&model, &PrivacyModel::cleared, &receiver,
                         [&](const PrivacyModel::ClearReport& r) { report = r; });
        if (!model.clearSelected()) return {};
        EXPECT_TRUE(QTest::qWaitFor([&] { return report.has_value(); }, 10'000));
        return report.value_or(PrivacyModel::ClearReport{});
    }

    // The traces' ids in the model's own row order.
    static std::vector<QString> ids(const PrivacyModel& model) {
        std::vector<QString> out;
        for (const auto& trace : model.traces()) out.push_back(trace.id());
        return out;
    }
};

}  // namespace

// The traces are ordered largest first, so Firefox at 300 MB comes before Chrome at 5 MB. A cache
// is ticked by default and a history is not. The folder placed with a trailing slash is listed
// without it. `selectedBytes` sums only the ticked traces: 300 + 5 = 305 MB, then 5 MB after
// Firefox is unticked, then 0 with nothing ticked.
TEST_F(PrivacyModelTest, LargestFirstWithTheCachesTicked) {
    place("/.cache/mozilla/firefox/", 300 * kMB);
    place("/.config/google-chrome/Default/History", 5 * kMB);
    PrivacyModel model(backend());
    scan(model);
    EXPECT_EQ(ids(model), (std::vector<QString>{"FirefoxCaches", "ChromeHistory"}));
    EXPECT_EQ(model.selected(), QSet<QString>{"FirefoxCaches"});
    EXPECT_EQ(model.selectedBytes(), 300 * kMB);
    EXPECT_EQ(model.traces()[0].paths, std::vector<std::string>{at("/.cache/mozilla/firefox")});

    model.setTicked("ChromeHistory", true);
    EXPECT_EQ(model.selectedBytes(), 305 * kMB);
    model.setTicked("FirefoxCaches", false);
    EXPECT_EQ(model.selectedBytes(), 5 * kMB);
    PrivacyModelTestAccess::setSelected(model, {});
    EXPECT_EQ(model.selectedBytes(), 0);
}

// Chromium at 2 MB comes first. The three 1 MB traces then keep the order of the model's table
// instead of being sorted further. All three caches are ticked, and the recent-items trace is not.
TEST_F(PrivacyModelTest, EqualSizesKeepTableOrder) {
    place("/.local/share/recently-used.xbel", kMB);
    place("/.cache/BraveSoftware/", kMB);
    place("/.cache/google-chrome/", kMB);
    place("/.cache/chromium/", 2 * kMB);
    PrivacyModel model(backend());
    scan(model);
    EXPECT_EQ(ids(model),
              (std::vector<QString>{"ChromiumCaches", "ChromeCaches", "BraveCaches", "SystemRecent items"}));
    EXPECT_EQ(model.selected(), (QSet<QString>{"ChromiumCaches", "ChromeCaches", "BraveCaches"}));
}

// A trace keeps only the locations that exist, in the table's order, and its size is their sum:
// Edge's two locations give 2 + 4 = 6 MB. A dangling link at Chromium's cache folder is treated as
// missing, so no Chromium row appears at all.
TEST_F(PrivacyModelTest, KeepsOnlyTheLocationsThatExist) {
    // Only the second of Chrome's two cookie locations, both of Edge's.
    place("/.config/google-chrome/Default/Network/Cookies", 3 * kMB);
    place("/.cache/microsoft-edge/", 2 * kMB);
    place("/.config/microsoft-edge/Default/Cache/", 4 * kMB);
    // A link to nothing counts as missing.
    std::filesystem::create_directories(at("/.cache"));
    std::filesystem::create_symlink(at("/nowhere"), at("/.cache/chromium"));
    PrivacyModel model(backend());
    scan(model);
    ASSERT_EQ(ids(model), (std::vector<QString>{"EdgeCaches", "ChromeCookies"}));
    EXPECT_EQ(model.traces()[0].paths,
              (std::vector<std::string>{at("/.cache/microsoft-edge"), at("/.config/microsoft-edge/Default/Cache")}));
    EXPECT_EQ(model.traces()[0].size, 6 * kMB);
    EXPECT_EQ(model.traces()[1].paths, std::vector<std::string>{at("/.config/google-chrome/Default/Network/Cookies")});
    EXPECT_EQ(model.traces()[1].size, 3 * kMB);
}

// With nothing in place there are no rows and nothing ticked. An empty cache folder still makes a
// row, with size 0.
TEST_F(PrivacyModelTest, NothingFoundAndAnEmptyFolder) {
    PrivacyModel model(backend());
    scan(model);
    EXPECT_TRUE(model.traces().empty());
    EXPECT_TRUE(model.selected().isEmpty());

    std::filesystem::create_directories(at("/.cache/epiphany"));
    scan(model);
    ASSERT_EQ(ids(model), std::vector<QString>{"WebCaches"});
    EXPECT_EQ(model.traces()[0].size, 0);
}

// With the engine's real measure, `sizes` holds one figure per location, in the table's order, and
// `size` is their sum. The first check makes sure the 20,000 bytes written give a figure above 0.
TEST_F(PrivacyModelTest, MeasuresWithTheAllocatedSizeOfEveryLocation) {
    std::filesystem::create_directories(at("/.local/share/epiphany"));
    std::ofstream(at("/.local/share/epiphany/ephy-history.db")) << std::string(20'000, 'h');
    std::ofstream(at("/.local/share/epiphany/ephy-history.db-wal")) << std::string(9'000, 'w');
    const auto traces = PrivacyModel::scanTraces(home(), engine::sizeOfItem);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].id(), "WebHistory");
    const qint64 db = engine::sizeOfItem(at("/.local/share/epiphany/ephy-history.db"));
    const qint64 wal = engine::sizeOfItem(at("/.local/share/epiphany/ephy-history.db-wal"));
    EXPECT_GT(db, 0);
    EXPECT_EQ(traces[0].sizes, (std::vector<qint64>{db, wal}));
    EXPECT_EQ(traces[0].size, db + wal);
}

// `hasScanned` and `loading` are both true as soon as the call returns. A second call while the
// scan is still running starts nothing more. A third call after the traces arrived starts nothing
// either, and the measure count stays at 1.
TEST_F(PrivacyModelTest, ScansOnceInTheBackground) {
    place("/.cache/mozilla/firefox/", 300 * kMB);
    PrivacyModel model(backend());
    QSignalSpy loading(&model, &PrivacyModel::loadingChanged);
    model.scanIfNeeded();
    EXPECT_TRUE(model.hasScanned());
    EXPECT_TRUE(model.loading());
    model.scanIfNeeded();  // a scan runs: nothing more
    ASSERT_TRUE(loading.wait(5000));
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(ids(model), std::vector<QString>{"FirefoxCaches"});
    EXPECT_EQ(measured, 1);
    model.scanIfNeeded();  // traces held: nothing more
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(measured, 1);
}

TEST_F(PrivacyModelTest, RunningBrowsersByExactProcessName) {
    struct Case {
        std::vector<engine::ProcessEntry> processes;  // pid, comm, executable base name
        QSet<QString> running;
    };
    // Each row gives the snapshot's processes and the browsers expected to be running. The rows
    // show matches on the process name or the executable's base name, ignoring letter case
    // ("FIREFOX-ESR") and including a cut-off name with a matching executable ("ThreadPoolForeg" /
    // "Chromium"). Names that only contain or resemble a browser's name do not match:
    // "firefox-nightly", "chrome_crashpad", "google-chrome", "microsoft-edge" and "Brave-Browser".
    const std::vector<Case> cases = {
        {{}, {}},
        {{{1, "bash", "bash"}, {2, "firefox", ""}}, {"Firefox"}},
        {{{1, "FIREFOX-ESR", ""}}, {"Firefox"}},
        {{{1, "GeckoMain", "firefox-bin"}}, {"Firefox"}},
        {{{1, "firefox-nightly", "fire"}}, {}},
        {{{1, "systemd", "systemd"}, {2, "System", ""}, {3, "gnome-system-mo", "gnome-system-monitor"}}, {}},
        {{{1, "chrome", ""}, {2, "chromium", ""}}, {"Chrome", "Chromium"}},
        {{{1, "ThreadPoolForeg", "Chromium"}}, {"Chromium"}},
        {{{1, "chrome_crashpad", "chrome_crashpad_handler"}, {2, "google-chrome", ""}}, {}},
        {{{1, "msedge", ""}, {2, "brave", ""}, {3, "epiphany", ""}}, {"Edge", "Brave", "Web"}},
        {{{1, "microsoft-edge", "edge"}, {2, "Brave-Browser", ""}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.running.values()));
        EXPECT_EQ(PrivacyModel::runningAppsAmong(engine::ProcessSnapshot(c.processes)), c.running);
    }
}

// The first look finds nothing running. Firefox then starts before the clear, so the clear looks
// again, reports Firefox as running, and skips its trace. Chrome's two locations and the recent
// items are moved. Chrome's Default folder stays because only the Cache inside it was listed. The
// Firefox trace is the only row left, the ticks are emptied with a single notice, and no Firefox
// path was handed to the Trash.
TEST_F(PrivacyModelTest, ARunningBrowserIsSkippedAndItsFilesStay) {
    place("/.cache/mozilla/firefox/", 300 * kMB);
    place("/.cache/google-chrome/", 20 * kMB);
    place("/.config/google-chrome/Default/Cache/", 10 * kMB);
    place("/.local/share/recently-used.xbel", kMB);
    PrivacyModel model(backend());
    scan(model);
    look(model);
    EXPECT_TRUE(model.runningApps().isEmpty());
    model.setTicked("SystemRecent items", true);

    // Firefox starts after the rows were drawn; systemd runs all along.
    processes = {"systemd", "firefox"};
    QSignalSpy selected(&model, &PrivacyModel::selectedChanged);
    const PrivacyModel::ClearReport report = clear(model);

    EXPECT_EQ(model.runningApps(), QSet<QString>{"Firefox"});
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].id(), "FirefoxCaches");
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(ids(model), std::vector<QString>{"FirefoxCaches"});
    EXPECT_TRUE(model.selected().isEmpty());
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(exists("/.cache/mozilla/firefox/data_0"));
    EXPECT_FALSE(exists("/.cache/google-chrome"));
    EXPECT_FALSE(exists("/.config/google-chrome/Default/Cache"));
    EXPECT_FALSE(exists("/.local/share/recently-used.xbel"));
    EXPECT_TRUE(exists("/.config/google-chrome/Default"));
    for (const std::string& path : handed) EXPECT_EQ(path.find("firefox"), std::string::npos) << path;
}

// What is selected counts only the traces a clear would move: a running
// browser's are left out of the figure, as they are left in place.
TEST_F(PrivacyModelTest, SelectedBytesLeaveOutWhatARunningBrowserHolds) {
    // With Chrome running, its trace stays ticked but is left out of the figure, which is
    // Chromium's 4 MB alone. The clear then skips Chrome and moves Chromium.
    place("/.cache/google-chrome/", 8 * kMB);
    place("/.config/google-chrome/Default/Cache/", 2 * kMB);
    place("/.cache/chromium/", 4 * kMB);
    processes = {"chrome"};
    PrivacyModel model(backend());
    scan(model);
    EXPECT_EQ(model.runningApps(), QSet<QString>{"Chrome"});
    EXPECT_EQ(model.selected(), (QSet<QString>{"ChromeCaches", "ChromiumCaches"}));
    EXPECT_EQ(model.selectedBytes(), 4 * kMB);
    const auto report = clear(model);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].id(), "ChromeCaches");
    EXPECT_FALSE(exists("/.cache/chromium"));
    EXPECT_TRUE(exists("/.cache/google-chrome/data_0"));
}

// A program with a file open in a trace holds it, whatever its name: the
// trace is shown held, left out of the figure and kept by a clear.
TEST_F(PrivacyModelTest, AFileOpenInsideATraceHoldsIt) {
    place("/.cache/mozilla/firefox/", 300 * kMB);
    place("/.cache/chromium/", 4 * kMB);
    place("/.local/share/recently-used.xbel", kMB);
    // A holder inside the Firefox cache holds that trace. The other holder's files are in
    // "chromium-old" and in "recently-used.xbel.lock". These share a prefix with a trace but are
    // not inside one, so they hold nothing. No browser counts as running, but `isRunning` is true
    // for the held trace, and the figure drops its 300 MB, leaving Chromium's 4 MB.
    holders = {{7, "tracker-miner-f", "tracker-miner-fs-3", {at("/.cache/mozilla/firefox/data_0")}},
               {8, "bash", "bash", {at("/.cache/chromium-old/x"), at("/.local/share/recently-used.xbel.lock")}}};
    PrivacyModel model(backend());
    QSignalSpy running(&model, &PrivacyModel::runningAppsChanged);
    scan(model);
    EXPECT_TRUE(model.runningApps().isEmpty());
    EXPECT_EQ(model.openTraces(), QSet<QString>{"FirefoxCaches"});
    EXPECT_GE(running.count(), 1);
    ASSERT_EQ(ids(model), (std::vector<QString>{"FirefoxCaches", "ChromiumCaches", "SystemRecent items"}));
    EXPECT_TRUE(model.isRunning(model.traces()[0]));
    EXPECT_FALSE(model.isRunning(model.traces()[1]));
    EXPECT_FALSE(model.isRunning(model.traces()[2]));
    EXPECT_EQ(model.selectedBytes(), 4 * kMB);
    model.setTicked("SystemRecent items", true);
    const auto report = clear(model);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].id(), "FirefoxCaches");
    EXPECT_TRUE(exists("/.cache/mozilla/firefox/data_0"));
    EXPECT_FALSE(exists("/.cache/chromium"));
    EXPECT_FALSE(exists("/.local/share/recently-used.xbel"));

    // The program lets go: the next look frees the trace.
    holders.clear();
    look(model);
    EXPECT_TRUE(model.openTraces().isEmpty());
    EXPECT_FALSE(model.isRunning(model.traces()[0]));
}

// A program working inside a trace holds it as an open file would.
TEST_F(PrivacyModelTest, AProgramWorkingInsideATraceHoldsIt) {
    place("/.cache/mozilla/firefox/", 300 * kMB);
    place("/.cache/chromium/", 4 * kMB);
    // This holder has no open files, only a working folder inside the Firefox cache. That is
    // enough to hold the trace.
    holders = {{9, "bash", "bash", {}, at("/.cache/mozilla/firefox")}};
    PrivacyModel model(backend());
    scan(model);
    EXPECT_TRUE(model.runningApps().isEmpty());
    EXPECT_EQ(model.openTraces(), QSet<QString>{"FirefoxCaches"});
    ASSERT_EQ(ids(model), (std::vector<QString>{"FirefoxCaches", "ChromiumCaches"}));
    EXPECT_TRUE(model.isRunning(model.traces()[0]));
    EXPECT_FALSE(model.isRunning(model.traces()[1]));
}

// After the ticks change, WebHistory (6 MB) and Brave (4 MB) are ticked and Chromium (3 MB) is
// not. Their locations are handed over in row order and then table order, and the rows change
// once, leaving only Chromium.
TEST_F(PrivacyModelTest, ClearingMovesEveryLocationIntoTheTrash) {
    place("/.local/share/epiphany/ephy-history.db", 5 * kMB);
    place("/.local/share/epiphany/ephy-history.db-wal", kMB);
    place("/.cache/BraveSoftware/", 2 * kMB);
    place("/.config/BraveSoftware/Brave-Browser/Default/Cache/", 2 * kMB);
    place("/.cache/chromium/", 3 * kMB);
    PrivacyModel model(backend());
    scan(model);
    model.setTicked("WebHistory", true);
    model.setTicked("ChromiumCaches", false);
    QSignalSpy traces(&model, &PrivacyModel::tracesChanged);
    const auto report = clear(model);

    EXPECT_TRUE(report.skipped.empty());
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(traces.count(), 1);
    EXPECT_EQ(ids(model), std::vector<QString>{"ChromiumCaches"});
    EXPECT_EQ(handed,
              (std::vector<std::string>{at("/.local/share/epiphany/ephy-history.db"),
                                        at("/.local/share/epiphany/ephy-history.db-wal"), at("/.cache/BraveSoftware"),
                                        at("/.config/BraveSoftware/Brave-Browser/Default/Cache")}));
    EXPECT_EQ(trashedNames(),
              (std::vector<std::string>{"BraveSoftware", "Cache", "ephy-history.db", "ephy-history.db-wal"}));
    EXPECT_TRUE(exists("/.cache/chromium/data_0"));
}

// A Chrome location that fails comes back in the report with its path and message. The Chrome
// trace stays, now holding only that location and its 10 MB. The other Chrome location and Edge
// are moved. No tick survives on the trace that failed.
TEST_F(PrivacyModelTest, AFailedMoveKeepsItsTraceWithWhatIsLeft) {
    place("/.cache/google-chrome/", 20 * kMB);
    place("/.config/google-chrome/Default/Cache/", 10 * kMB);
    place("/.cache/microsoft-edge/", 5 * kMB);
    failing = {at("/.config/google-chrome/Default/Cache")};
    PrivacyModel model(backend());
    scan(model);
    const auto report = clear(model);

    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].path, at("/.config/google-chrome/Default/Cache"));
    EXPECT_EQ(report.failures[0].message, "Permission denied");
    ASSERT_EQ(ids(model), std::vector<QString>{"ChromeCaches"});
    const auto& kept = model.traces()[0];
    EXPECT_EQ(kept.paths, std::vector<std::string>{at("/.config/google-chrome/Default/Cache")});
    EXPECT_EQ(kept.size, 10 * kMB);
    EXPECT_TRUE(model.selected().isEmpty());
    EXPECT_FALSE(exists("/.cache/google-chrome"));
    EXPECT_FALSE(exists("/.cache/microsoft-edge"));
    EXPECT_TRUE(exists("/.config/google-chrome/Default/Cache/data_0"));
}

// With nothing ticked, no clear starts. Nothing is handed over, no rows change, and the file stays
// in place.
TEST_F(PrivacyModelTest, ClearingWithNothingTickedMovesNothing) {
    place("/.local/share/recently-used.xbel", kMB);
    PrivacyModel model(backend());
    scan(model);
    ASSERT_TRUE(model.selected().isEmpty());
    QSignalSpy traces(&model, &PrivacyModel::tracesChanged);
    const auto report = clear(model);
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_TRUE(report.failures.empty());
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(traces.count(), 0);
    EXPECT_EQ(ids(model), std::vector<QString>{"SystemRecent items"});
    EXPECT_TRUE(exists("/.local/share/recently-used.xbel"));
}

// Setting the same selection twice notifies once. `setTicked` notifies even when nothing changes,
// so the two calls bring the count to 3. With no traces listed, `refreshRunning` starts no look.
// Later, two looks that find the same browser notify only once.
TEST_F(PrivacyModelTest, ChangeNotices) {
    PrivacyModel model(backend());
    QSignalSpy selected(&model, &PrivacyModel::selectedChanged);
    QSignalSpy running(&model, &PrivacyModel::runningAppsChanged);
    PrivacyModelTestAccess::setSelected(model, {});
    EXPECT_EQ(selected.count(), 0);
    PrivacyModelTestAccess::setSelected(model, {"ChromeCaches"});
    PrivacyModelTestAccess::setSelected(model, {"ChromeCaches"});
    EXPECT_EQ(selected.count(), 1);
    model.setTicked("ChromeCaches", true);  // already in: notifies all the same
    model.setTicked("BraveCaches", false);
    EXPECT_EQ(selected.count(), 3);
    // Nothing listed: nothing to look at the running programs for.
    processes = {"brave"};
    model.refreshRunning();
    EXPECT_FALSE(model.lookingAtRunning());
    EXPECT_EQ(running.count(), 0);
    processes.clear();
    place("/.cache/BraveSoftware/", kMB);
    scan(model);
    running.clear();
    processes = {"brave"};
    look(model);
    look(model);
    EXPECT_EQ(running.count(), 1);
}

// The application model's own instance: HOME (the test's temporary home) is
// measured with the engine, and clearing goes through the model's removal
// path into the Trash of XDG_DATA_HOME.
TEST_F(PrivacyModelTest, TheApplicationModelsInstanceClearsIntoTheTrash) {
    // Writes real files under the temp home. AppModel's Privacy instance measures them with the
    // engine's `sizeOfItem` and moves them into the Trash under XDG_DATA_HOME.
    const std::string home = tolm::test::tempHome();
    std::filesystem::create_directories(home + "/.cache/chromium/Default");
    std::ofstream(home + "/.cache/chromium/Default/data_0") << std::string(20'000, 'c');
    std::ofstream(home + "/.local/share/recently-used.xbel") << "<xbel/>";
    AppModel app;
    PrivacyModel& privacy = *app.modules().privacy();
    privacy.scanIfNeeded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !privacy.loading(); }, 10'000));
    ASSERT_EQ(ids(privacy), (std::vector<QString>{"ChromiumCaches", "SystemRecent items"}));
    EXPECT_EQ(privacy.traces()[0].size, engine::sizeOfItem(home + "/.cache/chromium"));
    privacy.setTicked("SystemRecent items", true);

    const auto report = clear(privacy);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_TRUE(privacy.traces().empty());
    EXPECT_FALSE(std::filesystem::exists(home + "/.cache/chromium"));
    EXPECT_FALSE(std::filesystem::exists(home + "/.local/share/recently-used.xbel"));
    EXPECT_EQ(trashedNames(), (std::vector<std::string>{"chromium", "recently-used.xbel"}));
}

// The running programs are looked at off the window's thread: when the
// traces are listed, when the screen looks again and right before a clear.
TEST_F(PrivacyModelTest, TheRunningProgramsAreLookedAtOffTheMainThread) {
    const std::string home = tolm::test::tempHome();
    std::filesystem::create_directories(home + "/.cache/chromium");
    std::ofstream(home + "/.cache/chromium/data_0") << "cache";
    std::atomic<int> looks{0};
    std::atomic<int> onMainThread{0};
    const std::thread::id mainThread = std::this_thread::get_id();
    AppModel::Backend backend = AppModel::Backend::system();
    // Counts every snapshot and the ones taken on the main thread. There is one for the listing,
    // one for the look and one before the clear, 3 in all, and none may be on the main thread.
    backend.takeSnapshot = [&] {
        ++looks;
        if (std::this_thread::get_id() == mainThread) ++onMainThread;
        return engine::ProcessSnapshot();
    };
    AppModel app(backend);
    PrivacyModel& privacy = *app.modules().privacy();
    privacy.scanIfNeeded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !privacy.loading(); }, 10'000));
    EXPECT_EQ(looks.load(), 1);
    look(privacy);
    EXPECT_EQ(looks.load(), 2);
    const auto report = clear(privacy);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_TRUE(privacy.traces().empty());
    EXPECT_EQ(looks.load(), 3);
    EXPECT_EQ(onMainThread.load(), 0);
}

// A browser profile kept elsewhere, reached through a link in the browser's
// folder: the trace inside it is the item listed, and it is cleared.
TEST_F(PrivacyModelTest, ATraceInsideAProfileReachedThroughALinkIsCleared) {
    const std::string home = tolm::test::tempHome();
    // The link's target lives in the data folder, outside the home, and any old Chrome folder is
    // removed first so that the link can take its name.
    const std::string elsewhere = dataHome() + "/profiles/google-chrome";
    std::filesystem::create_directories(elsewhere + "/Default/Cache");
    std::ofstream(elsewhere + "/Default/Cache/data_0") << std::string(20'000, 'c');
    std::filesystem::create_directories(home + "/.config");
    std::filesystem::remove_all(home + "/.config/google-chrome");
    std::filesystem::create_directory_symlink(elsewhere, home + "/.config/google-chrome");
    AppModel app;
    PrivacyModel& privacy = *app.modules().privacy();
    privacy.scanIfNeeded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !privacy.loading(); }, 10'000));
    ASSERT_EQ(ids(privacy), std::vector<QString>{"ChromeCaches"});

    const auto report = clear(privacy);
    // Only the Cache folder inside the linked profile is moved. The link and the profile's Default
    // folder stay in place, and the link is removed at the end so that later tests start without
    // it.
    EXPECT_TRUE(report.failures.empty()) << report.failures.front().message;
    EXPECT_TRUE(privacy.traces().empty());
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "/Default/Cache"));
    EXPECT_TRUE(std::filesystem::is_symlink(home + "/.config/google-chrome"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "/Default"));
    EXPECT_EQ(trashedNames(), std::vector<std::string>{"Cache"});
    std::filesystem::remove(home + "/.config/google-chrome");
}

// The folder listed is renamed away and another takes its name before the
// clear: the newcomer is not the item the user saw, so nothing moves and the
// row stays with the reason.
TEST_F(PrivacyModelTest, AFolderSwappedInAfterTheListingIsRefused) {
    const std::string home = tolm::test::tempHome();
    const std::string cache = home + "/.cache/chromium";
    std::filesystem::remove_all(cache);
    std::filesystem::create_directories(cache);
    std::ofstream(cache + "/data_0") << "listed";
    AppModel app;
    PrivacyModel& privacy = *app.modules().privacy();
    privacy.scanIfNeeded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !privacy.loading(); }, 10'000));
    ASSERT_EQ(ids(privacy), std::vector<QString>{"ChromiumCaches"});

    // The listed folder is renamed, and a new folder with new contents takes its path. The clear
    // refuses it with the message shown, keeps the row, leaves both folders as they are, and
    // trashes nothing.
    std::filesystem::rename(cache, home + "/.cache/chromium-listed");
    std::filesystem::create_directories(cache);
    std::ofstream(cache + "/data_0") << "newcomer";
    const auto report = clear(privacy);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].message, cache + " was not moved to the Trash: it has changed since it was listed.");
    EXPECT_EQ(ids(privacy), std::vector<QString>{"ChromiumCaches"});
    EXPECT_TRUE(std::filesystem::exists(cache + "/data_0"));
    EXPECT_TRUE(std::filesystem::exists(home + "/.cache/chromium-listed/data_0"));
    EXPECT_TRUE(trashedNames().empty());
    std::filesystem::remove_all(cache);
    std::filesystem::remove_all(home + "/.cache/chromium-listed");
}

// The application's instance clears through the one removal path off the
// window's thread: the checks and the moves never run on it.
TEST_F(PrivacyModelTest, TheApplicationModelsInstanceMovesOffTheMainThread) {
    const std::string home = tolm::test::tempHome();
    std::filesystem::create_directories(home + "/.cache/epiphany");
    std::ofstream(home + "/.cache/epiphany/data_0") << "cache";
    std::atomic<int> removals{0};
    std::atomic<int> onMainThread{0};
    const std::thread::id mainThread = std::this_thread::get_id();
    AppModel::Backend backend = AppModel::Backend::system();
    // Wraps the engine's `removeItem` to count calls and the ones made on the main thread. The
    // single cache location gives 1 removal, and it must be made off the main thread.
    backend.remove = [&](const engine::ListedItem& item, RemovalMode mode, const RemovalRules& rules) {
        ++removals;
        if (std::this_thread::get_id() == mainThread) ++onMainThread;
        return engine::removeItem(item, mode, rules);
    };
    AppModel app(backend);
    PrivacyModel& privacy = *app.modules().privacy();
    privacy.scanIfNeeded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !privacy.loading(); }, 10'000));
    ASSERT_EQ(ids(privacy), std::vector<QString>{"WebCaches"});
    clear(privacy);
    // The rows are checked by waiting here as well, not only after `clear` returns, because the
    // removal happens on another thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return privacy.traces().empty(); }, 10'000));
    EXPECT_EQ(removals.load(), 1);
    EXPECT_EQ(onMainThread.load(), 0);
    EXPECT_EQ(trashedNames(), std::vector<std::string>{"epiphany"});
}

// The listing names each location by its identity as listed, and keeps the
// folders it was taken under with theirs; a clear hands both over.
TEST_F(PrivacyModelTest, TheListingRecordsIdentitiesAndAnchors) {
    // Each location's identity is taken when it is listed, and the two locations have different
    // identities. `listedItems` pairs each path with its identity. The anchors are the user-folder
    // anchors of the home, and the first anchor is the home as it is now.
    place("/.cache/google-chrome/", 20 * kMB);
    place("/.config/google-chrome/Default/Cache/", 10 * kMB);
    PrivacyModel model(backend());
    scan(model);
    ASSERT_EQ(ids(model), std::vector<QString>{"ChromeCaches"});
    const PrivacyModel::Trace& trace = model.traces()[0];
    ASSERT_EQ(trace.identities.size(), 2u);
    EXPECT_EQ(trace.identities[0], engine::identityAt(at("/.cache/google-chrome")));
    EXPECT_EQ(trace.identities[1], engine::identityAt(at("/.config/google-chrome/Default/Cache")));
    EXPECT_NE(trace.identities[0], trace.identities[1]);
    EXPECT_EQ(trace.listedItems(),
              (std::vector<engine::ListedItem>{{at("/.cache/google-chrome"), trace.identities[0]},
                                               {at("/.config/google-chrome/Default/Cache"), trace.identities[1]}}));
    EXPECT_EQ(model.anchors(), engine::userFolderAnchors(home()));
    ASSERT_FALSE(model.anchors().empty());
    EXPECT_EQ(model.anchors()[0], engine::anchorNow(home()));

    // With the Trash held, the single handover can be inspected before it finishes. It carries the
    // listed items, the model's anchors and a precheck.
    holdTrash = true;
    ASSERT_TRUE(model.clearSelected());
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].items, trace.listedItems());
    EXPECT_EQ(handedOver[0].anchors, model.anchors());
    EXPECT_TRUE(handedOver[0].precheck != nullptr);
    finishTrash();
    EXPECT_TRUE(model.traces().empty());
}

// While a clear runs its traces are busy and nothing else changes: the rows,
// the figure and the ticks wait for the outcome, and a second clear is
// refused. A tick set on another trace meanwhile outlives the clear.
TEST_F(PrivacyModelTest, WhileAClearRunsItsTracesAreBusyAndNothingElseChanges) {
    // Firefox and Chromium are ticked by default, and Chromium is set up to fail. While the Trash
    // is held, both traces are busy, the rows, the 304 MB figure and the files stay as they were,
    // and nothing is reported yet. Ticking recent items is accepted, but a second clear is refused
    // and nothing more is handed over.
    place("/.cache/mozilla/firefox/", 300 * kMB);
    place("/.cache/chromium/", 4 * kMB);
    place("/.local/share/recently-used.xbel", kMB);
    failing = {at("/.cache/chromium")};
    PrivacyModel model(backend());
    scan(model);
    ASSERT_EQ(model.selected(), (QSet<QString>{"FirefoxCaches", "ChromiumCaches"}));
    QSignalSpy busy(&model, &PrivacyModel::busyChanged);
    QSignalSpy traces(&model, &PrivacyModel::tracesChanged);
    QSignalSpy cleared(&model, &PrivacyModel::cleared);

    holdTrash = true;
    ASSERT_TRUE(model.clearSelected());
    EXPECT_EQ(busy.count(), 1);
    EXPECT_TRUE(model.clearing());
    EXPECT_EQ(model.busy(), (QSet<QString>{"FirefoxCaches", "ChromiumCaches"}));
    EXPECT_EQ(ids(model), (std::vector<QString>{"FirefoxCaches", "ChromiumCaches", "SystemRecent items"}));
    EXPECT_EQ(model.selectedBytes(), 304 * kMB);
    EXPECT_EQ(traces.count(), 0);
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_TRUE(exists("/.cache/mozilla/firefox/data_0"));
    model.setTicked("SystemRecent items", true);
    EXPECT_FALSE(model.clearSelected());
    EXPECT_EQ(handedOver.size(), 1u);

    // Once the move finishes, the busy set empties with a second notice and the rows change once.
    // The report names Chromium's failure. Firefox is gone, Chromium stays unticked, and the tick
    // set during the clear on recent items is the only one left.
    finishTrash();
    EXPECT_FALSE(model.clearing());
    EXPECT_TRUE(model.busy().isEmpty());
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(traces.count(), 1);
    ASSERT_EQ(cleared.count(), 1);
    const auto report = cleared.at(0).at(0).value<PrivacyModel::ClearReport>();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].path, at("/.cache/chromium"));
    EXPECT_EQ(ids(model), (std::vector<QString>{"ChromiumCaches", "SystemRecent items"}));
    EXPECT_EQ(model.selected(), QSet<QString>{"SystemRecent items"});
    EXPECT_FALSE(exists("/.cache/mozilla/firefox"));
    EXPECT_TRUE(exists("/.local/share/recently-used.xbel"));
}
