/*
 * Tests fillTrayMenu, which rebuilds a QMenu from an AppModel and a set of handlers: free space,
 * survey state, a clean-up offer and the open and quit entries. Each test builds a model over an
 * inert backend with a fixed volume and sets the survey's phase and items through
 * AppModelTestAccess. It then lets the clean-up look at the running programs, fills the menu, and
 * reads it back as text with lines() or picks one entry with find(). The handlers are passed in
 * order: bring forward, quit, then a notifier that takes two strings, the second being the text.
 */
#include "app/TrayMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <atomic>
#include <thread>

#include "app/TrayItem.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/HealthModel.h"
#include "model/ModelTestSupport.h"
#include "model/QuickCleanup.h"
#include "screens/system/HealthView.h"
#include "support/ModelTestAccess.h"
#include "support/RemovalOutcomes.h"
#include "support/TempTree.h"
#include "ui/widgets/CapsuleButton.h"

using tolm::model::AppModelTestAccess;

using namespace tolm::app;
using tolm::model::AppModel;
using tolm::model::Screen;
namespace mt = tolm::model::test;

namespace {

// The menu as the user reads it: "[x]" marks a line that cannot be chosen.
QStringList lines(const QMenu& menu) {
    QStringList result;
    for (const QAction* action : menu.actions()) {
        // Disabled actions get the "[x] " prefix and separators become a dash, so an expected list
        // checks each entry's text and whether it can be chosen.
        if (action->isSeparator()) {
            result << QStringLiteral("—");
        } else {
            result << (action->isEnabled() ? QString() : QStringLiteral("[x] ")) + action->text();
        }
    }
    return result;
}

// Matches the whole text exactly, so looking for "Clean safe caches (6 MB)" also checks the
// figure; it returns null when no entry matches.
QAction* find(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// A model whose volume reads 2.5 GB free and whose Trash and removals are inert.
std::unique_ptr<AppModel> makeModel(std::optional<tolm::services::VolumeInfo> volume) {
    AppModel::Backend backend = mt::inertBackend();
    // The path is ignored: every volume the model asks about reads the same, and a nullopt here
    // reaches the menu as no volume at all.
    backend.readVolumeInfo = [volume](const std::string&) { return volume; };
    return std::make_unique<AppModel>(backend);
}

// The second figure is the one the menu shows as free space, printed as "2.5 GB".
const tolm::services::VolumeInfo kVolume{500'000'000'000, 2'500'000'000, 2'600'000'000};

// Looks at the running programs for the clean-up's figure, as the tray item
// does when the menu opens, and waits for the look.
void settleOffer(AppModel& app) {
    app.quickCleanup().refreshOffer();
    // The wait is bounded at 10 s, and an ASSERT in a void helper returns only from the helper,
    // not from the test that calls it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.quickCleanup().lookingAtRunning(); }, 10'000));
}

// Two safe caches: Chrome's (8 MB), which a running chrome holds, and yarn's
// (6 MB).
std::vector<tolm::engine::Reclaimable> chromeAndYarnCaches() {
    // Together they make 14 MB; with chrome running, the offer drops to yarn's 6 MB.
    return {
        mt::item("/h/.config/google-chrome/Default/Cache", 8'000'000, "electron_cache",
                 tolm::engine::ReclaimSafety::safe),
        mt::item("/h/.cache/yarn", 6'000'000, "yarn_cache", tolm::engine::ReclaimSafety::safe),
    };
}

}  // namespace

class TrayMenuTest : public mt::FreshDataHome {};

TEST_F(TrayMenuTest, EntriesFollowTheSurveyPhase) {
    auto app = makeModel(kVolume);
    // One model and one menu serve all cases: the exact expected lists show that each fillTrayMenu
    // call replaces the earlier entries rather than adding to them.
    QMenu menu;
    struct Case {
        AppModel::ScanPhase phase;
        qint64 safeBytes;
        QStringList expected;
    };
    // The 1'234'000'000 bytes scanned show as "1.23 GB" in the disabled surveying line, a 1-byte
    // safe item shows as "(1 byte)", and the 99 KB review item never counts toward the figure.
    const Case cases[] = {
        {AppModel::ScanPhase::idle, 0, {"[x] Free space: 2.5 GB", "—", "Open Tolm", "Run survey", "—", "Quit Tolm"}},
        {AppModel::ScanPhase::scanning,
         0,
         {"[x] Free space: 2.5 GB", "—", "Open Tolm", "[x] Surveying\u2026 1.23 GB", "—", "Quit Tolm"}},
        {AppModel::ScanPhase::finished,
         0,
         {"[x] Free space: 2.5 GB", "—", "Open Tolm", "Run survey", "—", "Quit Tolm"}},
        {AppModel::ScanPhase::finished,
         1,
         {"[x] Free space: 2.5 GB", "—", "Open Tolm", "Run survey", "Clean safe caches (1 byte)", "—", "Quit Tolm"}},
        {AppModel::ScanPhase::finished,
         340'000'000,
         {"[x] Free space: 2.5 GB", "—", "Open Tolm", "Run survey", "Clean safe caches (340 MB)", "—", "Quit Tolm"}},
        // Safe items of an earlier survey never show while idle.
        {AppModel::ScanPhase::idle,
         340'000'000,
         {"[x] Free space: 2.5 GB", "—", "Open Tolm", "Run survey", "—", "Quit Tolm"}},
    };
    for (const Case& c : cases) {
        // Each round sets the scanned bytes, items and phase anew, so no case depends on the one
        // before.
        AppModelTestAccess::setBytesScanned(*app, 1'234'000'000);
        std::vector<tolm::engine::Reclaimable> items;
        if (c.safeBytes > 0) {
            items.push_back(mt::item("/h/.cache/a", c.safeBytes, "caches", tolm::engine::ReclaimSafety::safe));
        }
        // The review item stays in every case, so the offer has to pick out only the safe items.
        items.push_back(mt::item("/h/logs", 99'000, "logs", tolm::engine::ReclaimSafety::review));
        AppModelTestAccess::setReclaimables(*app, items);
        AppModelTestAccess::setScanPhase(*app, c.phase);
        settleOffer(*app);
        fillTrayMenu(menu, *app, {});
        EXPECT_EQ(lines(menu), c.expected) << int(c.phase) << " " << c.safeBytes;
    }
}

// The clean-up entry offers what the clean-up will really clean: caches a
// running program holds are left alone, so they are not offered.
TEST_F(TrayMenuTest, CleanSafeCachesLeavesOutWhatARunningProgramHolds) {
    // takeSnapshot captures running by reference, so editing the vector between looks changes what
    // the next look sees.
    std::vector<tolm::engine::ProcessEntry> running = {{3, "chrome", "chrome", {}}};
    AppModel::Backend backend = mt::inertBackend();
    backend.readVolumeInfo = [](const std::string&) { return std::optional<tolm::services::VolumeInfo>(kVolume); };
    backend.takeSnapshot = [&running] { return tolm::engine::ProcessSnapshot(running); };
    AppModel app(backend);
    AppModelTestAccess::setReclaimables(app, chromeAndYarnCaches());
    AppModelTestAccess::setScanPhase(app, AppModel::ScanPhase::finished);
    QMenu menu;
    settleOffer(app);
    fillTrayMenu(menu, app, {});
    // The running chrome holds Chrome's 8 MB cache, which leaves only yarn's 6 MB.
    EXPECT_NE(find(menu, "Clean safe caches (6 MB)"), nullptr) << lines(menu).join(" | ").toStdString();
    // A node process with a file open under yarn's cache now holds that cache too, so nothing is
    // left to offer and the entry goes away.
    running.push_back({4, "node", "node", {"/h/.cache/yarn/v6/npm-x/package.json"}});
    settleOffer(app);
    fillTrayMenu(menu, app, {});
    EXPECT_EQ(lines(menu), (QStringList{"[x] Free space: 2.5 GB", "—", "Open Tolm", "Run survey", "—", "Quit Tolm"}));
    // With no programs running, both caches count: 8 + 6 = 14 MB.
    running.clear();
    settleOffer(app);
    fillTrayMenu(menu, app, {});
    EXPECT_NE(find(menu, "Clean safe caches (14 MB)"), nullptr) << lines(menu).join(" | ").toStdString();
}

// The notification of a clean-up that failed names the item as every other
// place does, from "~".
TEST_F(TrayMenuTest, CleanSafeCachesTellsAFailureWithTheHomeFolderAsTilde) {
    AppModel::Backend backend = mt::inertBackend();
    backend.readVolumeInfo = [](const std::string&) { return std::optional<tolm::services::VolumeInfo>(kVolume); };
    // Every removal fails with a message that carries the full path, so the test can check that
    // the home part is turned into "~".
    backend.remove = [](const tolm::engine::ListedItem& listed, tolm::model::RemovalMode,
                        const tolm::model::RemovalRules&) {
        return tolm::test::outcomeOf(listed.path, tolm::engine::RemovalOutcome::Result::failed,
                                     "Couldn't move " + listed.path + " to the Trash: Permission denied");
    };
    AppModel app(backend);
    // Uses the model's own home, so the item's path starts with the folder that must come out as
    // "~".
    const std::string yarn = app.home() + "/.cache/yarn";
    AppModelTestAccess::setReclaimables(app,
                                        {mt::item(yarn, 6'000'000, "yarn_cache", tolm::engine::ReclaimSafety::safe)});
    AppModelTestAccess::setScanPhase(app, AppModel::ScanPhase::finished);
    settleOffer(app);
    QMenu menu;
    QStringList told;
    fillTrayMenu(menu, app, {{}, {}, [&told](const QString&, const QString& text) { told << text; }});
    QAction* clean = find(menu, "Clean safe caches (6 MB)");
    ASSERT_NE(clean, nullptr) << lines(menu).join(" | ").toStdString();
    clean->trigger();
    // The failure arrives after trigger returns, so the test waits up to 10 s for the first
    // notification.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10'000));
    app.cancelScan();
    EXPECT_TRUE(told.front().contains("Couldn't move ~/.cache/yarn to the Trash: Permission denied"))
        << told.front().toStdString();
    EXPECT_FALSE(told.front().contains(QString::fromStdString(app.home()))) << told.front().toStdString();
}

// The figure comes from a look at the running programs taken off the
// window's thread when the menu opens; the entry follows once it is in.
TEST_F(TrayMenuTest, CleanSafeCachesLooksAtTheRunningProgramsOffTheMainThread) {
    std::atomic<int> looks{0};
    std::atomic<int> onMainThread{0};
    // Both counters are atomic because takeSnapshot may run off this thread; this thread's id is
    // kept so each look can be compared against it.
    const std::thread::id mainThread = std::this_thread::get_id();
    AppModel::Backend backend = mt::inertBackend();
    backend.readVolumeInfo = [](const std::string&) { return std::optional<tolm::services::VolumeInfo>(kVolume); };
    backend.takeSnapshot = [&] {
        ++looks;
        if (std::this_thread::get_id() == mainThread) ++onMainThread;
        return tolm::engine::ProcessSnapshot({{3, "chrome", "chrome", {}}});
    };
    {
        AppModel app(backend);
        TrayItem tray(app, {});
        AppModelTestAccess::setReclaimables(app, chromeAndYarnCaches());
        AppModelTestAccess::setScanPhase(app, AppModel::ScanPhase::finished);
        // Emits aboutToShow as if the user had opened the menu; the tray item then refreshes the
        // offer.
        emit tray.menu().aboutToShow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return find(tray.menu(), "Clean safe caches (6 MB)") != nullptr; }, 10'000))
            << lines(tray.menu()).join(" | ").toStdString();
    }
    EXPECT_GE(looks.load(), 1);
    EXPECT_EQ(onMainThread.load(), 0);
}

// The tray and Health both show the figure: one change of the survey's
// items still brings one look at the running programs, and both follow it.
TEST_F(TrayMenuTest, TheTrayAndHealthShareOneLookPerChangeOfTheSurveysItems) {
    std::atomic<int> looks{0};
    AppModel::Backend backend = mt::inertBackend();
    backend.readVolumeInfo = [](const std::string&) { return std::optional<tolm::services::VolumeInfo>(kVolume); };
    backend.takeSnapshot = [&] {
        ++looks;
        return tolm::engine::ProcessSnapshot({{3, "chrome", "chrome", {}}});
    };
    // Health's readings are fixed and inert, so only the clean-up figure varies.
    tolm::model::HealthModel::Backend readings;
    readings.sampleCPU = [](const std::optional<tolm::services::CPUTicks>&) { return tolm::services::CPUSample{}; };
    readings.readMemory = [] { return tolm::services::MemoryStats{}; };
    readings.readVolume = [](const std::string&) { return std::optional<tolm::services::VolumeInfo>(kVolume); };
    readings.readPower = [] { return tolm::services::PowerInfo{}; };
    readings.awakeSeconds = [] { return 0.0; };
    AppModel app(backend);
    TrayItem tray(app, {});
    tolm::screens::HealthView health(app, readings, [](Screen) {});
    AppModelTestAccess::setScanPhase(app, AppModel::ScanPhase::finished);
    // Setting the items after the phase is the one change that must bring exactly one look, which
    // the tray and Health share.
    AppModelTestAccess::setReclaimables(app, chromeAndYarnCaches());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.quickCleanup().lookingAtRunning(); }, 10'000));
    EXPECT_EQ(looks.load(), 1);
    // Health's first improve button shows the same 6 MB figure as the tray entry.
    EXPECT_EQ(health.improveButtons()[0]->text(), "Reclaim 6 MB");
    EXPECT_TRUE(QTest::qWaitFor([&] { return find(tray.menu(), "Clean safe caches (6 MB)") != nullptr; }, 10'000))
        << lines(tray.menu()).join(" | ").toStdString();
}

TEST_F(TrayMenuTest, FreeSpaceIsANumberWhenTheVolumeCannotBeRead) {
    // With no volume reading, the line still shows a number, "Free space: 0 bytes", rather than
    // being dropped.
    auto app = makeModel(std::nullopt);
    QMenu menu;
    fillTrayMenu(menu, *app, {});
    EXPECT_EQ(menu.actions().first()->text(), "Free space: 0 bytes");
}

TEST_F(TrayMenuTest, RunSurveyShowsTheSurveyScreenStartsAndBringsTolmForward) {
    tolm::test::TempTree tree;
    // A real tree whose one 4096-byte file becomes the only scan root.
    tree.file("x/file.bin", 4096);
    auto app = makeModel(kVolume);
    app->settings().setScanRoots({tree.path()});
    // Starting from the clutter screen shows that Run survey switches the selection to the survey
    // screen.
    app->setSelection(Screen::clutter);
    int broughtForward = 0;
    bool scanningWhenBrought = false;
    QMenu menu;
    fillTrayMenu(menu, *app,
                 {[&] {
                      ++broughtForward;
                      // Records the phase at the moment the handler is called: the scan must
                      // already be running before Tolm is brought forward.
                      scanningWhenBrought = app->scanPhase() == AppModel::ScanPhase::scanning;
                  },
                  {},
                  {}});
    find(menu, "Run survey")->trigger();
    EXPECT_EQ(app->selection(), Screen::survey);
    EXPECT_EQ(app->scanPhase(), AppModel::ScanPhase::scanning);
    EXPECT_EQ(broughtForward, 1);
    EXPECT_TRUE(scanningWhenBrought);

    // Refilled while scanning, the menu no longer offers Run survey; cancelScan then stops the
    // scan before the model is destroyed.
    fillTrayMenu(menu, *app, {});
    EXPECT_EQ(find(menu, "Run survey"), nullptr);
    app->cancelScan();
}

TEST_F(TrayMenuTest, OpenAndQuitCallTheirHandlers) {
    auto app = makeModel(kVolume);
    QStringList calls;
    QMenu menu;
    // The handlers are positional: the first brings Tolm forward and the second quits, and
    // triggering both entries must call them in that order.
    fillTrayMenu(menu, *app, {[&] { calls << "front"; }, [&] { calls << "quit"; }, {}});
    find(menu, "Open Tolm")->trigger();
    find(menu, "Quit Tolm")->trigger();
    EXPECT_EQ(calls, (QStringList{"front", "quit"}));
}
