// Every place a screen shows a path under the home folder writes it "~/…",
// as the rows beside it do: the lists, the questions, and the failure lines,
// whose removal messages name the item in full.

#include <QAbstractButton>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reclaim/Cleaner.h"
#include "model/AppModel.h"
#include "model/CleanupRun.h"
#include "model/ModelTestSupport.h"
#include "model/ModuleModels.h"
#include "model/QuickCleanup.h"
#include "model/SnapshotModel.h"
#include "screens/manage/AppsContent.h"
#include "screens/manage/AppsList.h"
#include "screens/manage/AppsView.h"
#include "screens/manage/DuplicateGroupList.h"
#include "screens/manage/DuplicatesView.h"
#include "screens/manage/PrivacyView.h"
#include "screens/reclaim/DryRunSheet.h"
#include "screens/reclaim/ReviewList.h"
#include "screens/survey/ClutterContent.h"
#include "screens/survey/ClutterView.h"
#include "screens/survey/ExplanationSheet.h"
#include "screens/survey/LargeFileList.h"
#include "screens/survey/MapView.h"
#include "screens/system/HealthView.h"
#include "screens/system/SystemView.h"
#include "screens/system/TuneRows.h"
#include "screens/system/TuneView.h"
#include "services/SnapshotSource.h"
#include "support/FakeAppsCatalogue.h"
#include "support/LocalSnapshots.h"
#include "support/ModelTestAccess.h"
#include "support/RecordingRevealer.h"
#include "support/RemovalOutcomes.h"
#include "support/Screenshot.h"
#include "support/TempHome.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {
namespace {

using model::AppModelTestAccess;
using model::AppsModelTestAccess;
using model::DuplicatesModelTestAccess;
using model::TuneModelTestAccess;

// Fixture holding one AppModel for the whole test, so all thirty runs of the cases share it and
// each case sets the model state it reads. It also holds an Apps model built on demand, the window
// that owns the view under test, and a revealer that the views report to.
class HomePathsShownTest : public model::test::FreshDataHome {
protected:
    // The base set-up runs first. The assertion below then ties the model's home to the same
    // folder the cases build their paths under, since every expected "~/…" text depends on the two
    // being equal.
    void SetUp() override {
        FreshDataHome::SetUp();
        // The inert backend is kept whole except for remove, so only removals are given a scripted
        // result.
        model::AppModel::Backend backend = model::test::inertBackend();
        // A removal that fails, saying the item's full path as the engine does.
        backend.remove = [](const engine::ListedItem& listed, model::RemovalMode, const model::RemovalRules&) {
            // The message embeds listed.path exactly as given, with the full home prefix. Any "~"
            // a screen shows must therefore come from the screen's own shortening.
            return test::outcomeOf(listed.path, engine::RemovalOutcome::Result::failed,
                                   "Couldn't move " + listed.path + " to the Trash: Permission denied");
        };
        m_app = std::make_unique<model::AppModel>(backend);
        ASSERT_EQ(m_app->home(), home());
    }
    // The window goes first because its views were built from m_apps and m_app. Then the Apps
    // model and the AppModel are released, all before the base tear-down.
    void TearDown() override {
        m_window.reset();
        m_apps.reset();
        m_app.reset();
        FreshDataHome::TearDown();
    }

    // Tune as a check leaves it, with these entries and a fixed memory
    // reading (nothing of the machine is read).
    void checkTune(std::vector<model::TuneModel::Agent> agents) {
        // The tune model lives inside the shared AppModel, so its state persists between cases
        // unless it is reset here.
        model::TuneModel& tune = *m_app->modules().tune();
        model::TuneModel::Backend backend = tune.backend();
        // A constant reading keeps the view's memory figures the same on every machine and in
        // every run.
        backend.readMemory = [] { return services::MemoryStats{16'000'000'000, 9'000'000'000, 7'000'000'000, 0, 0}; };
        backend.folders = {};
        TuneModelTestAccess::setBackend(tune, backend);
        TuneModelTestAccess::setAgents(tune, std::move(agents));
        // Clearing the message undoes what the tune-failure case set in the other palette.
        // Otherwise the row case would also show that line.
        TuneModelTestAccess::setRemovalMessage(tune, {});
        // The refresh comes last, after the backend, agents and message are in place, so the view
        // is updated from exactly this state.
        tune.refresh();
    }

    // An Apps model whose listing holds one AppImage with no desktop entry
    // (so no identifier), its data not measured.
    model::AppsModel& listApps() {
        // Each call replaces the catalogue and then the Apps model. The window from the previous
        // case has already been reset, so no view is left holding the old model.
        m_catalogue = std::make_unique<test::FakeAppsCatalogue>();
        // The catalogue's home is the same temporary home, so the AppImage path below lies under
        // it and can be shortened.
        m_catalogue->places.home = home();
        m_catalogue->places.applications = home() + "/Applications";
        m_catalogue->listed = {test::appEntry(home() + "/Applications/Tool-2.1.AppImage", "Tool", 80'000'000)};
        m_catalogue->footprint = [](const model::AppsModel::AppEntry&) { return qint64(0); };
        m_apps = std::make_unique<model::AppsModel>(m_catalogue->backend());
        // The scan finishes asynchronously. It waits up to ten seconds for loading to clear, and a
        // timeout is reported without stopping the test.
        m_apps->scan();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_apps->loading(); }, 10'000));
        return *m_apps;
    }

    // This is the single source of the home folder for both the fixture and the cases.
    static std::string home() { return test::tempHome(); }

    // Shows view in a window of the given palette and returns it.
    template <typename View>
    View* show(View* view, bool dark) {
        // Replacing the window destroys any earlier window and the view it owned.
        m_window = std::make_unique<QWidget>();
        // The layout is parented to the window, and adding the view reparents it. The returned
        // pointer is valid until m_window is reset.
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // The theme is applied to the window after the view is inside it. Both palettes are
        // exercised, once with dark true and once with it false.
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        // A fixed size gives every screenshot the same frame.
        m_window->resize(900, 640);
        m_window->show();
        // Waiting for exposure lets the view lay out and paint before its text is read or
        // captured.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return view;
    }
    // Names come out as, for example, "home-paths-tune-row-dark". An empty result from
    // saveScreenshot counts as a failure.
    void screenshot(QWidget* widget, const QString& name, bool dark) {
        EXPECT_FALSE(test::saveScreenshot(widget, QStringLiteral("home-paths-%1-%2").arg(name, dark ? "dark" : "light"))
                         .isEmpty());
    }

    std::unique_ptr<model::AppModel> m_app;
    std::unique_ptr<test::FakeAppsCatalogue> m_catalogue;
    std::unique_ptr<model::AppsModel> m_apps;
    std::unique_ptr<QWidget> m_window;
    // The system case turns noFileManager on and off again. Every other case sees its default.
    test::RecordingRevealer m_revealer;
};

// Each place, in both palettes: what it shows, and the text it must show.
TEST_F(HomePathsShownTest, EveryPlaceWritesTheHomeFolderAsTilde) {
    // This is the absolute home. The loop at the end checks that no shown text still contains it.
    const std::string h = home();
    const auto qs = [](const std::string& text) { return QString::fromStdString(text); };
    // place labels the trace. shown builds the view in one palette and returns its text. expected
    // only needs to appear inside that text.
    struct Case {
        const char* place;
        std::function<QString(bool dark)> shown;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"duplicates-question",
         [&](bool dark) {
             // The view exists before the groups are set, so it must pick up the model's change
             // rather than an initial state.
             auto* view = show(new DuplicatesView(*m_app, m_revealer), dark);
             // Two copies share one group. The first, under Videos, is kept, so the question names
             // the Backup copy for removal and the Videos copy as "Kept in place".
             engine::DuplicateGroup group{
                 "ab-3000000", 3'000'000, {{h + "/Videos/clip.mkv", {}, {}}, {h + "/Backup/clip.mkv", {}, {}}}};
             DuplicatesModelTestAccess::setGroups(*m_app->modules().duplicates(), {group});
             // The message is cleared because duplicates-failure leaves one in this shared model.
             DuplicatesModelTestAccess::setMessage(*m_app->modules().duplicates(), {});
             DuplicatesModelTestAccess::setHasScanned(*m_app->modules().duplicates(), true);
             // Emitting the list's signal stands in for the user choosing "keep first". The view
             // should then open its confirmation.
             emit view->list()->keepFirstRequested(group.hash);
             EXPECT_NE(view->confirmation(), nullptr);
             // This guard avoids dereferencing a null confirmation after the expectation above has
             // already failed.
             if (!view->confirmation()) return QString();
             screenshot(view->confirmation(), "duplicates-question", dark);
             const QString text = view->confirmation()->text();
             // The dialog is closed so it does not outlive this case's view.
             view->confirmation()->close();
             return text;
         },
         "~/Backup/clip.mkv\nKept in place:\n~/Videos/clip.mkv"},
        {"duplicates-failure",
         [&](bool dark) {
             auto* view = show(new DuplicatesView(*m_app, m_revealer), dark);
             // The model message carries the full path. The view must shorten it on display.
             DuplicatesModelTestAccess::setMessage(
                 *m_app->modules().duplicates(),
                 qs("Couldn't move " + h + "/Backup/clip.mkv to the Trash: Permission denied"));
             screenshot(m_window.get(), "duplicates-failure", dark);
             return view->message();
         },
         "Couldn't move ~/Backup/clip.mkv to the Trash: Permission denied"},
        {"clutter-row",
         [&](bool dark) {
             engine::ScanInsights insights;
             // One 900 MB video under ~/Videos. The row's folder is the file's parent, so it reads
             // "~/Videos".
             insights.topFiles = {{h + "/Videos/holiday.mkv", 900'000'000, {}, engine::FileType::video, {}}};
             insights.typeTotals[engine::FileType::video] = {900'000'000, 1};
             AppModelTestAccess::setInsights(*m_app, insights);
             AppModelTestAccess::setScanPhase(*m_app, model::ScanPhase::finished);
             auto* view = show(new ClutterView(*m_app, m_revealer), dark);
             screenshot(m_window.get(), "clutter-row", dark);
             return view->content()->list()->rowTexts(0).folder;
         },
         "~/Videos"},
        {"clutter-failure",
         [&](bool dark) {
             engine::ScanInsights insights;
             insights.topFiles = {{h + "/Videos/holiday.mkv", 900'000'000, {}, engine::FileType::video, {}}};
             AppModelTestAccess::setInsights(*m_app, insights);
             AppModelTestAccess::setScanPhase(*m_app, model::ScanPhase::finished);
             auto* view = show(new ClutterView(*m_app, m_revealer), dark);
             // The trash request reaches the failing backend remove. Its message comes back
             // through the notice, which fills asynchronously, hence the wait below.
             emit view->content()->trashRequested(insights.topFiles.front());
             EXPECT_TRUE(QTest::qWaitFor([&] { return !view->content()->notice().isEmpty(); }, 10'000));
             screenshot(m_window.get(), "clutter-failure", dark);
             return view->content()->notice();
         },
         "Couldn't move ~/Videos/holiday.mkv to the Trash: Permission denied"},
        {"lens-failure",
         [&](bool dark) {
             // The tree is built as an empty root, then a child named by the full home path, then
             // "Videos". The node's path is therefore home plus "/Videos", and the failure message
             // names it in full.
             auto root = std::make_shared<engine::FSNode>();
             const auto surveyed = engine::FSNode::addChild(root, h, {});
             const auto videos = engine::FSNode::addChild(surveyed, "Videos", {});
             // All levels get the same size, since Videos is the only content at every level.
             videos->size = surveyed->size = root->size = 900'000'000;
             AppModelTestAccess::setRoot(*m_app, root);
             AppModelTestAccess::setScanPhase(*m_app, model::ScanPhase::finished);
             auto* view = show(new MapView(*m_app), dark);
             // Selection must come before removeSelected, which acts only on what is selected.
             view->toggleSelection(videos, true);
             view->removeSelected();
             EXPECT_TRUE(QTest::qWaitFor([&] { return !view->messageText().isEmpty(); }, 10'000));
             screenshot(m_window.get(), "lens-failure", dark);
             return view->messageText();
         },
         "Couldn't move ~/Videos to the Trash: Permission denied"},
        {"lens-explanation",
         [&](bool dark) {
             auto root = std::make_shared<engine::FSNode>();
             const auto surveyed = engine::FSNode::addChild(root, h, {});
             // The home holds web, which holds node_modules. The explanation sheet's path text is
             // expected to shorten to "~/web/node_modules".
             const auto project = engine::FSNode::addChild(surveyed, "web", {});
             const auto modules = engine::FSNode::addChild(project, "node_modules", {});
             modules->size = project->size = surveyed->size = root->size = 300'000'000;
             AppModelTestAccess::setRoot(*m_app, root);
             AppModelTestAccess::setScanPhase(*m_app, model::ScanPhase::finished);
             auto* view = show(new MapView(*m_app), dark);
             view->showExplanation(modules);
             ExplanationSheet* sheet = view->explanationSheet();
             EXPECT_NE(sheet, nullptr);
             if (!sheet) return QString();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
             screenshot(sheet, "lens-explanation", dark);
             const QString text = sheet->pathText();
             // Rejecting closes the sheet before the next case runs.
             sheet->reject();
             return text;
         },
         "~/web/node_modules"},
        {"health-quick-clean-failure",
         [&](bool dark) {
             // One safe 30 MB cache. Quick cleanup offers it once offeredBytes reaches at least
             // one byte, and the improve button is clicked only after that.
             AppModelTestAccess::setReclaimables(
                 *m_app,
                 {model::test::item(h + "/.cache/yarn", 30'000'000, "yarn_cache", engine::ReclaimSafety::safe)});
             AppModelTestAccess::setScanPhase(*m_app, model::ScanPhase::finished);
             auto* view = show(new HealthView(*m_app), dark);
             EXPECT_TRUE(QTest::qWaitFor([&] { return m_app->quickCleanup().offeredBytes() >= 1; }, 10'000));
             view->improveButtons().front()->click();
             // The result line is read only once the run has stopped and the line is visible, so
             // it holds the final failure text.
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return !m_app->quickCleanup().running() && view->resultLine()->isVisible(); }, 10'000));
             m_app->cancelScan();
             screenshot(m_window.get(), "health-quick-clean-failure", dark);
             return view->resultLine()->text();
         },
         "Couldn't move ~/.cache/yarn to the Trash: Permission denied"},
        {"review-command",
         [&](bool dark) {
             model::CleanupRun::Backend backend;
             // The cleaner records nothing and sizes report zero. The sheet is only shown here,
             // never confirmed.
             backend.prepareCleanup = [](bool) -> model::ReclaimCleanup {
                 return [](const model::ReclaimItems&) { return std::vector<engine::Cleaner::Record>{}; };
             };
             backend.sizeOfItem = [](const std::string&, const engine::CancelFlag*) { return std::int64_t{0}; };
             auto cleanup = std::make_shared<model::CleanupRun>(backend);
             engine::Reclaimable npm;
             // id and path are the same folder, under the home.
             npm.id = npm.path = h + "/.npm/_cacache";
             npm.size = 120'000'000;
             npm.categoryID = "npm_cache";
             // The command's last argument is home plus "/.npm". The displayed method joins the
             // program and its arguments with spaces, giving "/usr/bin/env npm cache clean --force
             // --cache ~/.npm".
             npm.method = engine::ReclaimMethod::command("/usr/bin/env",
                                                         {"npm", "cache", "clean", "--force", "--cache", h + "/.npm"});
             auto* sheet = show(new DryRunSheet(*cleanup, {npm}, {}, false, h), dark);
             screenshot(sheet, "review-command", dark);
             // The method text is read from the first row's methodRole, which is the value the
             // review list displays.
             const QString shown = sheet->list()->model()->index(0, 0).data(ReviewListModel::methodRole).toString();
             // Only what is shown: the tool is still handed the folder itself.
             EXPECT_EQ(sheet->items().front().method.args.back(), h + "/.npm");
             m_window.reset();  // before the clean-up it reads
             return shown;
         },
         "/usr/bin/env npm cache clean --force --cache ~/.npm"},
        {"tune-row",
         [&](bool dark) {
             // The view is shown before checkTune, so its rows come from the refresh and not from
             // construction.
             auto* view = show(new TuneView(*m_app), dark);
             model::TuneModel::Agent agent;
             agent.label = QStringLiteral("Chat");
             agent.path = h + "/.config/autostart/chat.desktop";
             agent.removable = true;
             checkTune({agent});
             // One agent should give exactly one row. The guard below keeps front() off an empty
             // list.
             EXPECT_EQ(view->rows().size(), 1u);
             if (view->rows().empty()) return QString();
             screenshot(m_window.get(), "tune-row", dark);
             return view->rows().front()->pathLine()->text();
         },
         "~/.config/autostart/chat.desktop"},
        {"tune-failure",
         [&](bool dark) {
             auto* view = show(new TuneView(*m_app), dark);
             // An empty check clears any agents left by tune-row before the failure message is
             // set.
             checkTune({});
             TuneModelTestAccess::setRemovalMessage(
                 *m_app->modules().tune(),
                 qs(h + "/.config/autostart/chat.desktop was not moved to the Trash: it has changed since it was "
                        "listed."));
             screenshot(m_window.get(), "tune-failure", dark);
             return view->removalMessage()->text();
         },
         "~/.config/autostart/chat.desktop was not moved to the Trash: it has changed since it was listed."},
        {"apps-card",
         [&](bool dark) {
             // The one listed AppImage becomes row 0, and its detail line is the file's path.
             auto* view = show(new AppsView(listApps()), dark);
             screenshot(m_window.get(), "apps-card", dark);
             return view->content()->list()->rowTexts(0).detail;
         },
         "~/Applications/Tool-2.1.AppImage"},
        {"apps-failure",
         [&](bool dark) {
             model::AppsModel& apps = listApps();
             auto* view = show(new AppsView(apps), dark);
             // The message is set after the view is shown, so the view must react to the change.
             AppsModelTestAccess::setMessage(
                 apps, qs("Couldn't move " + h + "/Applications/Tool-2.1.AppImage to the Trash: Permission denied"));
             screenshot(m_window.get(), "apps-failure", dark);
             return view->content()->message();
         },
         "Couldn't move ~/Applications/Tool-2.1.AppImage to the Trash: Permission denied"},
        {"privacy-failure",
         [&](bool dark) {
             model::PrivacyModel& privacy = *m_app->modules().privacy();
             // The model is marked as scanned before the view is built. The report then arrives
             // through the cleared signal, emitted directly without running a clear.
             model::PrivacyModelTestAccess::setHasScanned(privacy, true);
             auto* view = show(new PrivacyView(privacy), dark);
             model::PrivacyModel::ClearReport report;
             const std::string cache = h + "/.cache/google-chrome";
             // A refused outcome carries the cache path twice, once as the item and once inside
             // its message. The view shows the message, shortened.
             report.failures = {test::outcomeOf(cache, engine::RemovalOutcome::Result::refused,
                                                cache + " was not moved to the Trash: it has changed since it was "
                                                        "listed.")};
             emit privacy.cleared(report);
             screenshot(m_window.get(), "privacy-failure", dark);
             return view->message()->text();
         },
         "~/.cache/google-chrome was not moved to the Trash: it has changed since it was listed."},
        {"system-disk-image",
         [&](bool dark) {
             engine::ScanInsights insights;
             // A 52 MB disk image in ~/VMs. Its folder label is found below as the one ending in
             // "/VMs".
             insights.diskImages = {{h + "/VMs/win.qcow2", 52'000'000, {}, engine::FileType::diskImage, {}}};
             AppModelTestAccess::setInsights(*m_app, insights);
             AppModelTestAccess::setScanPhase(*m_app, model::ScanPhase::finished);
             AppModelTestAccess::setVolume(*m_app,
                                           services::VolumeInfo{500'000'000'000, 120'000'000'000, 126'000'000'000});
             model::SnapshotModel snapshots(
                 {std::make_shared<services::NoSnapshotSource>(), test::FakeAdmin().runner()});
             auto* view = show(new SystemView(*m_app, snapshots, m_revealer), dark);
             QStringList shown;
             for (const ui::ThemedLabel* label : view->findChildren<ui::ThemedLabel*>()) {
                 if (label->text().endsWith(QStringLiteral("/VMs"))) shown << label->text();
             }
             // With no file manager, every "Show in Folder" click fails. The view is expected to
             // report that in a label containing "in its folder".
             m_revealer.noFileManager = true;
             for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
                 if (button->accessibleName() == QStringLiteral("Show in Folder"))
                     QTest::mouseClick(button, Qt::LeftButton);
             }
             const auto said = [view] {
                 for (const ui::ThemedLabel* label : view->findChildren<ui::ThemedLabel*>()) {
                     if (label->text().contains(QStringLiteral("in its folder"))) return label->text();
                 }
                 return QString();
             };
             // The report appears asynchronously. Up to five seconds are allowed before the empty
             // result is taken.
             EXPECT_TRUE(QTest::qWaitFor([&] { return !said().isEmpty(); }, 5000));
             shown << said();
             // The flag is restored so later cases get a revealer that answers.
             m_revealer.noFileManager = false;
             screenshot(m_window.get(), "system-disk-image", dark);
             m_window.reset();  // before the snapshot model it reads
             // Folder labels and the failure line are joined by newlines. This matches the
             // two-line expected text.
             return shown.join(QLatin1Char('\n'));
         },
         "~/VMs\nCouldn't show ~/VMs/win.qcow2 in its folder: no file manager answered."},
        {"review-failure",
         [&](bool dark) {
             model::CleanupRun::Backend backend;
             backend.prepareCleanup = [](bool) -> model::ReclaimCleanup {
                 // Every item fails with a read-only message naming its full path. The sheet is
                 // expected to prefix it with the item's label and an em dash.
                 return [](const model::ReclaimItems& items) {
                     std::vector<engine::Cleaner::Record> records;
                     for (const engine::Reclaimable& item : items)
                         records.push_back(engine::Cleaner::failedWith(
                             item, "Couldn't move " + item.path + " to the Trash: Read-only file system"));
                     return records;
                 };
             };
             backend.sizeOfItem = [](const std::string&, const engine::CancelFlag*) { return std::int64_t{0}; };
             auto cleanup = std::make_shared<model::CleanupRun>(backend);
             engine::Reclaimable yarn;
             yarn.id = yarn.path = h + "/.cache/yarn";
             yarn.size = 30'000'000;
             yarn.categoryID = "yarn_cache";
             auto* sheet = show(new DryRunSheet(*cleanup, {yarn}, {}, false, h), dark);
             // Confirming starts the run. The failure text is read only once the phase reaches
             // done.
             sheet->confirmButton()->click();
             EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->phase() == DryRunSheet::Phase::done; }, 10'000));
             screenshot(sheet, "review-failure", dark);
             const QString text = sheet->failureText();
             m_window.reset();  // before the clean-up it reads
             return text;
         },
         "yarn \u2014 Couldn't move ~/.cache/yarn to the Trash: Read-only file system"},
    };
    // Every case runs in dark first, then in light, on the same shared AppModel.
    for (const bool dark : {true, false}) {
        for (const Case& c : cases) {
            // The trace names the case and the palette, so a failed expectation points at one run.
            SCOPED_TRACE(std::string(c.place) + (dark ? " (dark)" : " (light)"));
            const QString shown = c.shown(dark);
            // A run passes only if its text contains the shortened form and also nowhere contains
            // the absolute home.
            EXPECT_TRUE(shown.contains(c.expected)) << shown.toStdString();
            EXPECT_FALSE(shown.contains(qs(h))) << shown.toStdString();
            // Resetting here starts the next case in a fresh window. For cases that already reset
            // the window, this does nothing.
            m_window.reset();
        }
    }
}

}  // namespace
}  // namespace tolm::screens
