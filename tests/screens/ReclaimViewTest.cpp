/*
 * Drives the reclaim screen end to end in a shown Qt window. A fixture builds an AppModel either
 * over a temporary home surveyed by the real engine or over an inert backend with injected items.
 * It then clicks, presses keys on and reads the normal mode, the developer mode and the
 * DryRunSheet. Running programs come from m_running, which every snapshot taken by the application
 * and clean-up backends reads, so a test can change what "runs" between steps. Clean-ups go either
 * through the application's own clean-up or through a canned answer from cleanupAnswering.
 * Screenshot cases also audit text contrast in both palettes.
 */
#include "screens/reclaim/CategoryRow.h"
#include "screens/reclaim/DevCleanupView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/reclaim/Cleaner.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/ModelTestSupport.h"
#include "model/ModuleModels.h"
#include "model/QuickCleanup.h"
#include "model/ToQString.h"
#include "screens/ContrastAudit.h"
#include "screens/reclaim/DevListModel.h"
#include "screens/reclaim/DevRowDelegate.h"
#include "screens/reclaim/DeveloperMode.h"
#include "screens/reclaim/DryRunSheet.h"
#include "screens/reclaim/NormalMode.h"
#include "screens/reclaim/ReclaimTexts.h"
#include "screens/reclaim/ReviewList.h"
#include "support/CleanupRecords.h"
#include "support/ModelTestAccess.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TempHome.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/BubbleChart.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/ThemedLabel.h"

using tolm::model::DevCleanupModelTestAccess;

using tolm::model::AppModelTestAccess;

namespace tolm::screens {
namespace {

namespace fs = std::filesystem;
using engine::Reclaimable;
using engine::ReclaimSafety;
using Phase = model::AppModel::ScanPhase;
using tolm::test::CleanupAnswer;

// The temporary home shared by every test in the suite; all tree paths hang off it.
std::string home() { return test::tempHome(); }

// Parent directories are created first, so a deep path needs no setup. The file holds `bytes`
// copies of 'x', which gives each category a known size.
void writeFile(const std::string& path, size_t bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

// lstat checks the entry itself without following a symbolic link, so a moved or removed folder is
// judged by its own name.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The survey's home: one item of each kind the screen shows, and a category
// whose only folder holds nothing.
struct HomeTree {
    std::string nodeModules = home() + "/proj/web/node_modules";
    std::string pycache = home() + "/proj/py/__pycache__";
    std::string target = home() + "/proj/rs/target";
    std::string yarn = home() + "/.cache/yarn";
    std::string codeCache = home() + "/.config/Code/Cache";
    std::string gradle = home() + "/.gradle/caches";

    // Sizes decide the order of categories: rust_target 60 KB, the electron_cache folder 50 KB,
    // node_modules 40 KB, yarn_cache 30 KB, python_pycache 20 KB. The project files beside
    // node_modules and target are written too.
    HomeTree() {
        writeFile(nodeModules + "/left-pad/index.js", 40'000);
        writeFile(home() + "/proj/web/package.json", 10);
        writeFile(pycache + "/mod.cpython-311.pyc", 20'000);
        writeFile(home() + "/proj/rs/Cargo.toml", 10);
        writeFile(target + "/debug/app", 60'000);
        writeFile(yarn + "/v6/pkg.tgz", 30'000);
        writeFile(codeCache + "/data_0", 50'000);
        // The gradle folder is made empty, so its category has a row at 0 bytes; the normal-mode
        // test expects six rows but five bubbles.
        fs::create_directories(gradle);
    }
};

// Holds one application model, an optional clean-up model of a visit's own, and the window that
// shows the view. Helpers seed items either by a real survey or by a fake one, then show the view
// and drive it.
class ReclaimViewTest : public model::test::FreshDataHome {
protected:
    // The window goes first because the view inside it refers to both models. The clean-up model
    // goes next, and the application last, since the clean-up's backend calls back into it.
    void TearDown() override {
        m_window.reset();
        m_cleanup.reset();
        m_app.reset();
        FreshDataHome::TearDown();
    }

    // The real world, except the running programs.
    model::AppModel::Backend appBackend() {
        // The snapshot lambda reads m_running through `this` at each call, so assignments made
        // after the model is built reach the next snapshot.
        auto backend = model::AppModel::Backend::system();
        backend.takeSnapshot = [this] { return engine::ProcessSnapshot(m_running); };
        return backend;
    }

    // A survey of the temporary home by the real engine.
    void survey() {
        // A full survey of the default roots with a 30 s limit, then the wait for the quick
        // clean-up's look. An ASSERT inside a void helper returns only from the helper, so the
        // calling test carries on.
        m_app = std::make_unique<model::AppModel>(appBackend());
        m_app->startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished; }, 30000));
        ASSERT_FALSE(m_app->reclaimables().empty());
        settleOffer();
    }

    // The survey's new items bring a look at the running programs for the
    // quick clean-up's offer: done before a test changes what runs.
    void settleOffer() {
        // Tests that set m_running after survey() depend on this wait: the look the new items
        // triggered has already used the old process list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->quickCleanup().lookingAtRunning(); }, 30000));
    }

    // A survey of the tree's folders alone, by the real engine: the Trash
    // (in the data home, inside the temporary home) is left out, so what a
    // clean-up moved there is not found again.
    void surveyTheTree() {
        // An existing model is reused, so settings such as the audience and the remembered ticks
        // carry over to the next survey.
        if (!m_app) m_app = std::make_unique<model::AppModel>(appBackend());
        m_app->settings().setScanRoots(
            {home() + "/proj", home() + "/.cache", home() + "/.config", home() + "/.gradle"});
        m_app->startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished; }, 30000));
        settleOffer();
    }

    // A finished survey with these items, nothing on disk.
    // What emptying the Trash does is the given outcome.
    void fakeSurvey(std::vector<Reclaimable> items, services::TrashEmptying emptying = {}) {
        // No scan runs: items and phase are set directly, and emptying the Trash returns
        // `emptying` whatever folders it is given. The items are set before the phase turns to
        // finished, and no wait on the quick clean-up's look follows.
        auto appBackend = model::test::inertBackend();
        appBackend.emptyTrashFolder = [emptying](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
            return emptying;
        };
        m_app = std::make_unique<model::AppModel>(std::move(appBackend));
        AppModelTestAccess::setReclaimables(*m_app, std::move(items));
        AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    }

    // The real world, except the running programs (and whatever a test
    // replaces afterwards): clean-ups go through the application's.
    model::DevCleanupModel::Backend backend() {
        // The clean-up forwards to the application's own preparation with the chosen hard-delete
        // flag, uses the application's Trash figures, and reads m_running for snapshots. Callers
        // may then replace cleanup.prepareCleanup.
        return model::DevCleanupModel::Backend::system(
            [this](bool hardDelete) { return AppModelTestAccess::prepareCleanup(*m_app, hardDelete); },
            m_app->trashFigures(), [this] { return engine::ProcessSnapshot(m_running); });
    }

    // A clean-up that answers every item at once (or once release is set).
    static std::function<model::ReclaimCleanup(bool)> cleanupAnswering(
        CleanupAnswer answer, std::shared_ptr<std::atomic<bool>> release = nullptr) {
        // The factory ignores the hard-delete flag. The clean-up it returns spins until release
        // becomes true when a flag is given, then answers each item in order. The flag is shared
        // so it outlives the test's stack frame while a clean-up still waits on it.
        return [answer, release](bool) -> model::ReclaimCleanup {
            return [answer, release](const model::ReclaimItems& items) {
                while (release && !*release) std::this_thread::yield();
                std::vector<engine::Cleaner::Record> results;
                for (const auto& item : items) results.push_back(answer(item));
                return results;
            };
        };
    }

    // A visit with a clean-up model of its own over the application's items.
    DevCleanupView& show(model::DevCleanupModel::Backend b, bool dark = true) {
        // The old window and its view go before m_cleanup is replaced, because that view may refer
        // to the clean-up model being dropped.
        m_window.reset();
        m_cleanup = std::make_unique<model::DevCleanupModel>(std::move(b));
        // The item source returns a reference to the application's list, so every read sees the
        // latest survey.
        DevCleanupModelTestAccess::setItemSource(
            *m_cleanup, [app = m_app.get()]() -> const model::ReclaimItems& { return app->reclaimables(); });
        return show(*m_cleanup, dark);
    }
    // A visit as the screen makes one: with the application's clean-up
    // model, which outlives every visit.
    DevCleanupView& show() { return show(*m_app->modules().cleanup()); }

    DevCleanupView& show(model::DevCleanupModel& cleanup, bool dark = true) {
        // Zero margins and a fixed 1000×680 size make the view fill a known area. Click points,
        // the bubble packing and the screenshots all depend on that size.
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The window owns the view; m_view dangles once m_window is reset.
        m_view = new DevCleanupView(*m_app, cleanup, m_window.get());
        layout->addWidget(m_view);
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        m_window->resize(1000, 680);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_view;
    }

    QSet<QString> ticked() const { return m_view->model().selectedCategories(); }

    // Triggers every action whose text matches; a misspelt entry silently triggers nothing.
    void choose(const QString& entry) {
        QMenu* menu = m_view->normalMode()->selectMenu();
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) action->trigger();
        }
    }

    DryRunSheet* openReview() {
        // Clicks the button that opens the dry-run sheet. On timeout this returns nullptr, which
        // is why callers ASSERT_NE first.
        QTest::mouseClick(m_view->normalMode()->reviewButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() != nullptr; }, 10'000));
        return m_view->sheet();
    }

    std::vector<std::string> sheetPaths(DryRunSheet* sheet) const {
        std::vector<std::string> paths;
        // Sorted by path, so expected vectors are written in byte order. For example,
        // "/.cache/yarn" comes before "/proj/py/__pycache__" because '.' sorts before 'p'.
        for (const auto& item : sheet->items()) paths.push_back(item.path);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    bool waitForDone(DryRunSheet* sheet) {
        return QTest::qWaitFor([&] { return sheet->phase() == DryRunSheet::Phase::done; }, 20000);
    }

    // The Trash keeps moved entries under files/ and a matching name.trashinfo record under info/.
    std::string trashFiles() const { return engine::homeTrashFolder() + "/files"; }
    std::string trashInfo() const { return engine::homeTrashFolder() + "/info"; }

    // Both backends read this list through `this` at every snapshot.
    std::vector<engine::ProcessEntry> m_running;  // the fake process list
    std::unique_ptr<model::AppModel> m_app;
    // Set only when show() is given a backend; otherwise the application's own clean-up model is
    // used.
    std::unique_ptr<model::DevCleanupModel> m_cleanup;  // a visit's own, when given a backend
    std::unique_ptr<QWidget> m_window;
    DevCleanupView* m_view = nullptr;
};

// Builds an item that needs nothing on disk. Its size is 1,000 + i, so a later i is larger: i = 3
// gives 1,003 bytes, ahead of i = 2 at 1,002. Its age is daysOld days plus one minute, so the
// whole-day age stays exactly daysOld even if some seconds pass.
Reclaimable generated(int i, std::string category, ReclaimSafety safety, int daysOld) {
    Reclaimable r;
    r.path = "/h/project-" + std::to_string(i) + "/" + category;
    r.id = r.path;
    r.size = 1'000 + i;
    r.categoryID = std::move(category);
    r.safety = safety;
    r.lastModified = std::chrono::system_clock::now() - std::chrono::hours(24 * daysOld) - std::chrono::minutes(1);
    return r;
}

// ---- normal mode ----

TEST_F(ReclaimViewTest, NormalModeTicksSelectsSummarisesAndTapsBubbles) {
    // Ticks start on the categories with items that seeding picks: python_pycache, yarn_cache and
    // electron_cache. There are six rows, the five categories with items plus the empty gradle
    // one, but only five bubbles, because a 0-byte category gets no circle.
    HomeTree tree;
    survey();
    DevCleanupView& view = show();
    NormalMode* normal = view.normalMode();
    ASSERT_TRUE(normal->isVisible());

    // Default ticks: the safe categories with items.
    EXPECT_EQ(ticked(), (QSet<QString>{"python_pycache", "yarn_cache", "electron_cache"}));
    QStringList rowIDs;
    for (auto* row : normal->rows()) rowIDs.append(row->id());
    EXPECT_TRUE(rowIDs.contains("gradle")) << "a category of 0 bytes keeps its row";
    EXPECT_EQ(rowIDs.size(), 6);
    QStringList bubbleIDs;
    for (const auto& circle : normal->chart()->packed()) bubbleIDs.append(circle.id);
    EXPECT_FALSE(bubbleIDs.contains("gradle")) << "but no bubble";
    EXPECT_EQ(bubbleIDs.size(), 5);

    // "All" ticks every row, the empty gradle one included, and the select button shows the count.
    choose("All");
    EXPECT_EQ(ticked().size(), 6);
    EXPECT_EQ(normal->selectButton()->text(), "6");
    choose("Safe only");
    EXPECT_EQ(ticked(), (QSet<QString>{"python_pycache", "yarn_cache", "electron_cache"}));
    // The tree has one item in each of the three categories, hence "3 items".
    EXPECT_TRUE(normal->summaryLabel()->text().startsWith("3 items · "))
        << normal->summaryLabel()->text().toStdString();
    choose("None");
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_EQ(normal->selectButton()->text(), "None");
    EXPECT_EQ(normal->summaryLabel()->text(), "No categories selected");
    EXPECT_FALSE(normal->reviewButton()->isEnabled());

    // A tap on a bubble flips its category.
    ui::BubbleChart* chart = normal->chart();
    std::optional<ui::PackedCircle> nodeBubble;
    for (const auto& circle : chart->packed()) {
        if (circle.id == "node_modules") nodeBubble = circle;
    }
    ASSERT_TRUE(nodeBubble.has_value());
    const QPoint centre = nodeBubble->center.toPoint();
    QTest::mouseClick(chart, Qt::LeftButton, {}, centre);
    // After "None", one tap ticks exactly the tapped category; a second tap on the same spot
    // unticks it.
    EXPECT_EQ(ticked(), QSet<QString>{"node_modules"});
    EXPECT_TRUE(normal->summaryLabel()->text().startsWith("1 item · ")) << normal->summaryLabel()->text().toStdString();
    QTest::mouseClick(chart, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(ticked().isEmpty());

    // The safety explanation: three grades and the honest footnote.
    normal->toggleSafetyInfo();
    ASSERT_TRUE(normal->popover());
    QStringList texts;
    for (auto* label : normal->popover()->findChildren<ui::ThemedLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains("What's safe to remove?"));
    EXPECT_TRUE(
        texts.contains("Items go to the Trash unless you choose permanent deletion; clean-ups that run a tool "
                       "cannot be undone."));
    EXPECT_FALSE(texts.join(' ').contains("any removal is reversible"));
    normal->toggleSafetyInfo();
    // The popover does not vanish at once on the second toggle, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return normal->popover() == nullptr; }, 10'000));

    // A click on a row flips it too.
    QTest::mouseClick(normal->rows().front(), Qt::LeftButton, {}, QPoint(200, 12));
    EXPECT_EQ(ticked().size(), 1);
}

TEST_F(ReclaimViewTest, ReviewHoldsExactlyTheTickedItemsLessWhatARunningProgramHolds) {
    // The process named "code" starts only after the view has seeded its ticks. Opening the
    // dry-run sheet takes a fresh snapshot, leaves the electron_cache item out and names its
    // program in the held-back note.
    HomeTree tree;
    survey();
    DevCleanupView& view = show();
    ASSERT_EQ(ticked(), (QSet<QString>{"python_pycache", "yarn_cache", "electron_cache"}));

    // Code starts after the screen was seeded: the review still sees it.
    m_running = {{4242, "code", "code"}};
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheetPaths(sheet), (std::vector<std::string>{tree.yarn, tree.pycache}));
    EXPECT_EQ(sheet->heldBackText(), "1 item left out while its program runs. Quit VS Code to clear its caches.");
    EXPECT_TRUE(sheet->countsText().startsWith("2 items · 2 to Trash · 0 via command · "));
    // showDryRun stays true for as long as the sheet is open.
    EXPECT_TRUE(view.model().showDryRun());

    // Escape in review closes it, removes nothing and starts no survey.
    QTest::keyClick(sheet->window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.sheet() == nullptr; }, 10'000));
    EXPECT_FALSE(view.model().showDryRun());
    EXPECT_EQ(m_app->scanPhase(), Phase::finished);
    EXPECT_TRUE(exists(tree.yarn));
    EXPECT_TRUE(exists(tree.pycache));
}

// Code ran before the screen showed: its category shows unticked and out of
// "Select", so the review neither holds it nor says it left it out.
TEST_F(ReclaimViewTest, ACategoryHeldWholeBeforeTheReviewIsNeitherTakenNorMentioned) {
    // Here the process runs before show(), so the category is held from the first display. Its
    // tick is kept, but categoriesToClean and the select count leave it out, and the sheet has
    // nothing it took away to report.
    HomeTree tree;
    survey();
    m_running = {{4242, "code", "code"}};
    DevCleanupView& view = show();
    ASSERT_EQ(ticked(), (QSet<QString>{"python_pycache", "yarn_cache", "electron_cache"}));
    EXPECT_EQ(view.model().categoriesToClean(), (QSet<QString>{"python_pycache", "yarn_cache"}));
    EXPECT_EQ(view.normalMode()->selectButton()->text(), "2");
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheetPaths(sheet), (std::vector<std::string>{tree.yarn, tree.pycache}));
    EXPECT_EQ(sheet->heldBackText(), QString());
}

TEST_F(ReclaimViewTest, ReturnOnTheReviewCancelsAndRemovesNothing) {
    // Return on the sheet closes it like Escape and does not confirm: the folder stays in place
    // and nothing arrives in the Trash.
    HomeTree tree;
    survey();
    show();
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet->window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() == nullptr; }, 10'000));
    EXPECT_TRUE(exists(tree.pycache));
    EXPECT_FALSE(exists(trashFiles() + "/__pycache__"));
}

TEST_F(ReclaimViewTest, CleaningMovesTheItemsToTheTrashAndTheNextSurveyMissesThem) {
    // Confirming moves all three ticked items to the Trash, each with an info record. The done
    // face then offers Keep and Empty Trash instead of Done.
    HomeTree tree;
    survey();
    show();
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->hardDeleteBox()->isChecked());
    EXPECT_EQ(sheet->items().size(), 3u);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDone(sheet));
    EXPECT_EQ(sheet->headline(), "Moved to the Trash");
    EXPECT_TRUE(sheet->summary().endsWith("3 items"));
    EXPECT_TRUE(sheet->keepButton()->isVisible());
    EXPECT_TRUE(sheet->emptyButton()->isVisible());
    EXPECT_FALSE(sheet->doneButton()->isVisible());
    for (const std::string name : {"__pycache__", "yarn", "Cache"}) {
        EXPECT_TRUE(exists(trashFiles() + "/" + name)) << name;
        EXPECT_TRUE(exists(trashInfo() + "/" + name + ".trashinfo")) << name;
    }
    EXPECT_FALSE(exists(tree.pycache));

    // Keep closes the sheet and starts a survey straight away, since the phase reads scanning as
    // soon as the click returns.
    QTest::mouseClick(sheet->keepButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() == nullptr; }, 10'000));
    EXPECT_EQ(m_app->scanPhase(), Phase::scanning);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished; }, 30000));
    // The moved items are checked by path; the new survey must not list any of them again.
    for (const auto& item : m_app->reclaimables()) {
        EXPECT_NE(item.path, tree.pycache);
        EXPECT_NE(item.path, tree.yarn);
        EXPECT_NE(item.path, tree.codeCache);
    }
    EXPECT_FALSE(m_app->reclaimables().empty());  // node_modules and the Rust target stay
}

// A cache its own tool cleaned leaves the list as a moved folder does: behind
// the done sheet it is no longer offered, ticked, for a second clean-up.
TEST_F(ReclaimViewTest, ACacheItsToolCleanedLeavesTheListBehindTheDoneSheet) {
    // Checks that an item cleaned by its tool leaves the list even though its folder remains.
    const std::string npm = home() + "/.npm/_cacache";
    // The home is shared by the suite's tests: what the tool leaves goes
    // with the test, however it ends.
    struct RemovedAfter {
        // The destructor runs however the test exits, an early ASSERT return included, so the
        // shared home loses the .npm folder every time.
        std::string path;
        ~RemovedAfter() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } npmFolder{home() + "/.npm"};
    writeFile(npm + "/content-v2/blob", 64'000);
    auto backend = model::test::inertBackend();
    // The fake tool empties the folder's content and returns an outcome the clean-up counts as
    // done. The folder itself stays, which the check after the clean-up relies on.
    backend.runTool = [npm](const engine::ChildRequest&) {
        fs::remove_all(npm + "/content-v2");
        return engine::ChildOutcome{true, {}, 0, false, "cleaned"};
    };
    m_app = std::make_unique<model::AppModel>(std::move(backend));
    // A command method makes this item a tool clean-up rather than a move to the Trash.
    Reclaimable cache = model::test::item(npm, 64'000, "npm_cache", ReclaimSafety::safe);
    cache.method = engine::ReclaimMethod::command("/usr/bin/env", {"npm", "cache", "clean", "--force"});
    AppModelTestAccess::setReclaimables(*m_app, {cache});
    AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    settleOffer();
    DevCleanupView& view = show();
    const auto rowIDs = [&view] {
        QStringList ids;
        for (CategoryRow* row : view.normalMode()->rows()) ids << row->id();
        return ids;
    };
    ASSERT_EQ(rowIDs(), QStringList{"npm_cache"});
    ASSERT_TRUE(ticked().contains("npm_cache"));
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDone(sheet));
    EXPECT_TRUE(exists(npm)) << "the tool cleaned inside the folder";
    // The list empties on its own, behind the still-open done sheet, before any survey: the row
    // goes and the sheet can no longer be opened.
    EXPECT_TRUE(m_app->reclaimables().empty());
    EXPECT_EQ(rowIDs(), QStringList{});
    EXPECT_FALSE(view.normalMode()->reviewButton()->isEnabled());
    ASSERT_TRUE(sheet->doneButton()->isVisible());
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() == nullptr; }, 2000));
    // Stops whatever survey the Done click started before TearDown releases the model.
    m_app->cancelScan();
}

TEST_F(ReclaimViewTest, PermanentDeletionSaysSoAndOffersOnlyDone) {
    HomeTree tree;
    survey();
    // With permanent deletion enabled in settings, the sheet opens with its box already checked
    // and its confirm button starts with "Delete".
    m_app->settings().setHardDeleteEnabled(true);
    show();
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->hardDeleteBox()->isChecked());
    EXPECT_TRUE(sheet->confirmButton()->text().startsWith("Delete "));
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDone(sheet));
    EXPECT_EQ(sheet->headline(), "Deleted permanently");
    EXPECT_FALSE(sheet->explanation().contains("recoverable"));
    EXPECT_FALSE(sheet->keepButton()->isVisible());
    EXPECT_FALSE(sheet->emptyButton()->isVisible());
    EXPECT_TRUE(sheet->doneButton()->isVisible());
    EXPECT_FALSE(exists(tree.pycache));
    // A permanently deleted item does not appear in the Trash, and the done face offers only Done,
    // which also starts a survey.
    EXPECT_FALSE(exists(trashFiles() + "/__pycache__"));
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() == nullptr; }, 10'000));
    EXPECT_EQ(m_app->scanPhase(), Phase::scanning);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished; }, 30000));
}

TEST_F(ReclaimViewTest, EveryRemovalFailingShowsTheFailureAndTheErrors) {
    // Both items fail with the same error. Nothing is freed, both count as skipped, and each
    // failure line names the item's last path component, "python_pycache".
    fakeSurvey({generated(1, "python_pycache", ReclaimSafety::safe, 3),
                generated(2, "python_pycache", ReclaimSafety::safe, 3)});
    auto b = backend();
    b.cleanup.prepareCleanup = cleanupAnswering(tolm::test::failingWith("Read-only file system"));
    show(b);
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDone(sheet));
    EXPECT_EQ(sheet->headline(), "Nothing was removed");
    EXPECT_EQ(sheet->summary(), "0 bytes · 0 items · 2 skipped");
    EXPECT_TRUE(sheet->failureText().contains("python_pycache — Read-only file system"));
    EXPECT_FALSE(sheet->emptyButton()->isVisible());
    EXPECT_TRUE(sheet->doneButton()->isVisible());
}

// Both modes clean through the application's one clean-up, which the quick
// clean-up uses too: its rules, one look at the running programs, and the
// choice of permanent deletion.
TEST_F(ReclaimViewTest, BothModesCleanThroughTheApplicationsOneCleanUp) {
    // Runs once per audience. The developer pass also enables permanent deletion, so the recorded
    // mode tells which path the removal took. The recorded rules must carry the application's
    // home, its scan roots and the home Trash folder.
    for (const auto audience : {model::AppSettings::Audience::normal, model::AppSettings::Audience::developer}) {
        const bool developer = audience == model::AppSettings::Audience::developer;
        struct Removed {
            std::string path;
            model::RemovalMode mode;
            model::RemovalRules rules;
        };
        std::vector<Removed> removed;
        std::atomic<int> snapshots{0};
        auto appBackend = model::test::inertBackend();
        // Counts every snapshot the application takes; it runs from whichever thread takes one,
        // hence the atomic.
        appBackend.takeSnapshot = [&] {
            ++snapshots;
            return engine::ProcessSnapshot({{7, "bash", "bash"}});
        };
        appBackend.remove = [&](const tolm::engine::ListedItem& listed, model::RemovalMode mode,
                                const model::RemovalRules& rules) {
            const std::string& path = listed.path;
            removed.push_back({path, mode, rules});
            return model::test::removedOutcome(path);
        };
        m_app = std::make_unique<model::AppModel>(std::move(appBackend));
        m_app->settings().setScanRoots({"/h"});
        AppModelTestAccess::setReclaimables(*m_app, {generated(1, "python_pycache", ReclaimSafety::safe, 30)});
        // Setting the items triggers the quick clean-up's look at running programs; it settles
        // before the phase is set and the view appears.
        settleOffer();
        AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
        m_app->settings().setHardDeleteEnabled(developer);
        m_app->settings().setAudience(audience);
        DevCleanupView& view = show();
        if (developer) {
            // The developer "Clean selected" button and the normal mode's button both lead to the
            // same sheet.
            QTest::mouseClick(view.developerMode()->cleanButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(view.normalMode()->reviewButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.sheet() != nullptr; }, 10'000));
        DryRunSheet* sheet = view.sheet();
        // Opening the sheet already took a snapshot to show what is held back. Resetting here
        // makes the later check count only the clean-up's own look, expected exactly once.
        snapshots = 0;  // the screen looks too, to show what is held back
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForDone(sheet));
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(removed[0].path, "/h/project-1/python_pycache");
        EXPECT_EQ(removed[0].mode, developer ? model::RemovalMode::permanent : model::RemovalMode::trash);
        EXPECT_EQ(removed[0].rules.home, m_app->home());
        EXPECT_EQ(removed[0].rules.scanRoots, std::vector<std::string>{"/h"});
        EXPECT_EQ(removed[0].rules.trashFolders, std::vector<std::string>{engine::homeTrashFolder()});
        EXPECT_EQ(snapshots.load(), 1);
        // The window goes at the end of each pass, before the next pass replaces m_app, which this
        // view refers to.
        m_window.reset();
    }
}

// Checks the done face for each outcome of emptying the Trash.
TEST_F(ReclaimViewTest, EmptyTrashSaysWhatHappened) {
    struct Case {
        services::TrashEmptying outcome;
        QString headline;
        QString explanationHas;
    };
    // An outcome that removed some entries still reads as success even when others stayed. An
    // unreadable folder makes the headline a failure.
    const Case cases[] = {
        {{5, 0, false}, "Space reclaimed", "The Trash was emptied. Your free space is now updated."},
        {{0, 0, true}, "The Trash could not be emptied", "couldn't read the Trash folder"},
        {{3, 2, false}, "Space reclaimed", "2 entries could not be removed and stayed in the Trash."},
    };
    for (const Case& c : cases) {
        // Each pass starts from a new fake survey, so the next sheet gets this pass's outcome.
        fakeSurvey({generated(1, "python_pycache", ReclaimSafety::safe, 3)}, c.outcome);
        auto b = backend();
        b.cleanup.prepareCleanup = cleanupAnswering(tolm::test::movedWhole());
        show(b);
        DryRunSheet* sheet = openReview();
        ASSERT_NE(sheet, nullptr);
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForDone(sheet));
        QTest::mouseClick(sheet->emptyButton(), Qt::LeftButton);
        // The Empty button is disabled as soon as it is clicked, before the result arrives, so it
        // cannot be pressed twice.
        EXPECT_FALSE(sheet->emptyButton()->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->trashEmptied(); }, 5000));
        EXPECT_EQ(sheet->headline(), c.headline);
        EXPECT_TRUE(sheet->explanation().contains(c.explanationHas)) << sheet->explanation().toStdString();
        // After emptying, only Done remains; Keep no longer applies.
        EXPECT_TRUE(sheet->doneButton()->isVisible());
        EXPECT_FALSE(sheet->keepButton()->isVisible());
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() == nullptr; }, 10'000));
        m_window.reset();
    }
}

TEST_F(ReclaimViewTest, ControlsAreDisabledWhileCleaning) {
    fakeSurvey({generated(1, "python_pycache", ReclaimSafety::safe, 30)});
    // The clean-up spins until this flag is set, which holds the sheet in its cleaning phase while
    // the test inspects the controls.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto b = backend();
    b.cleanup.prepareCleanup = cleanupAnswering(tolm::test::movedWhole(), release);
    m_app->settings().setAudience(model::AppSettings::Audience::developer);
    DevCleanupView& view = show(b);
    DeveloperMode* dev = view.developerMode();
    EXPECT_TRUE(dev->cleanButton()->isEnabled());
    QTest::mouseClick(dev->cleanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.sheet() != nullptr; }, 10'000));
    DryRunSheet* sheet = view.sheet();
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // The phase reads cleaning as soon as the click returns, while the clean-up itself still waits
    // on the flag.
    EXPECT_EQ(sheet->phase(), DryRunSheet::Phase::cleaning);
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    EXPECT_FALSE(sheet->cancelButton()->isEnabled());
    EXPECT_FALSE(sheet->hardDeleteBox()->isEnabled());
    EXPECT_FALSE(dev->cleanButton()->isEnabled());
    // Escape during cleaning is ignored and the sheet stays open.
    QTest::keyClick(sheet->window(), Qt::Key_Escape);  // no walking away from a clean-up
    EXPECT_NE(view.sheet(), nullptr);
    *release = true;
    ASSERT_TRUE(waitForDone(sheet));
    EXPECT_EQ(sheet->headline(), "Moved to the Trash");
}

TEST_F(ReclaimViewTest, NormalModeShowsACategoryARunningProgramHoldsAsHeldBackWithItsTickOff) {
    HomeTree tree;
    // The process runs before the survey, so the electron_cache row is held from the first
    // display. Its box is unchecked and disabled, and its note names the program.
    m_running = {{4242, "code", "code"}};
    survey();
    DevCleanupView& view = show();
    NormalMode* normal = view.normalMode();
    CategoryRow* appCaches = nullptr;
    for (CategoryRow* row : normal->rows()) {
        if (row->id() == "electron_cache") appCaches = row;
    }
    ASSERT_NE(appCaches, nullptr);
    EXPECT_TRUE(appCaches->heldBack());
    EXPECT_FALSE(appCaches->box()->isChecked());
    EXPECT_FALSE(appCaches->box()->isEnabled());
    EXPECT_EQ(appCaches->heldNote(), "quit VS Code to clear");
    // The summary and the review count only what can go now.
    EXPECT_EQ(normal->selectButton()->text(), "2");
    EXPECT_TRUE(normal->summaryLabel()->text().startsWith("2 items · "))
        << normal->summaryLabel()->text().toStdString();
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheetPaths(sheet), (std::vector<std::string>{tree.yarn, tree.pycache}));
    QTest::keyClick(sheet->window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.sheet() == nullptr; }, 10'000));
    for (const bool dark : {true, false}) {
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        // The held-back row fades, yet its note must still pass the contrast audit in both
        // palettes.
        test::settle();
        const QString name = dark ? "reclaim-normal-held-back-dark" : "reclaim-normal-held-back-light";
        tolm::test::saveScreenshot(m_window.get(), name);
        // The row fades, and the note saying why still reads.
        EXPECT_EQ(test::auditContrast(*m_window, name).toStdString(), "");
    }

    // Once Code has quit, the next look ticks it again: the user never unticked it.
    m_running.clear();
    view.model().refreshConflicts(m_app->reclaimables());
    EXPECT_FALSE(appCaches->heldBack());
    EXPECT_TRUE(appCaches->box()->isChecked());
    EXPECT_EQ(appCaches->heldNote(), "");
}

// A category that several running programs hold names each of them, by the
// names the review's note gives them.
TEST_F(ReclaimViewTest, AHeldCategoryNamesEveryProgramThatHoldsIt) {
    // Two running programs each hold one electron_cache item. The row's note names both, and
    // heldBackText over the same conflicts names them the same way.
    fakeSurvey(
        {model::test::item("/h/.config/google-chrome/Default/Cache", 8'000'000, "electron_cache", ReclaimSafety::safe),
         model::test::item("/h/.config/Code/Cache", 5'000'000, "electron_cache", ReclaimSafety::safe),
         model::test::item("/h/proj/__pycache__", 1'000'000, "python_pycache", ReclaimSafety::safe)});
    m_running = {{4242, "chrome", "chrome"}, {4243, "code", "code"}};
    DevCleanupView& view = show(backend());
    CategoryRow* appCaches = nullptr;
    for (CategoryRow* row : view.normalMode()->rows()) {
        if (row->id() == "electron_cache") appCaches = row;
    }
    ASSERT_NE(appCaches, nullptr);
    EXPECT_TRUE(appCaches->heldBack());
    EXPECT_EQ(appCaches->heldNote(), "quit Chrome and VS Code to clear");
    // The review's note, for the same programs.
    model::ReclaimItems held;
    for (const auto& item : m_app->reclaimables()) {
        if (item.categoryID == "electron_cache") held.push_back(item);
    }
    EXPECT_EQ(heldBackText(held, view.model().runningConflicts()),
              "2 items left out while their program runs. Quit Chrome and VS Code to clear their caches.");
    for (const bool dark : {true, false}) {
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        tolm::test::saveScreenshot(m_window.get(),
                                   dark ? "reclaim-normal-held-by-two-dark" : "reclaim-normal-held-by-two-light");
    }
}

TEST_F(ReclaimViewTest, NormalTicksOutliveTheCleanUpsSurveyAndTheVisit) {
    // The user unticks yarn_cache and ticks node_modules. The clean-up removes the ticked
    // python_pycache, electron_cache and node_modules folders, so the survey after it finds only
    // unticked categories and nothing is ticked.
    HomeTree tree;
    const std::string fresh = home() + "/proj/normal-fresh/__pycache__";
    // Removes any leftover from an earlier run, so the fresh folder is new to this test.
    fs::remove_all(fs::path(fresh).parent_path());
    surveyTheTree();
    show();
    NormalMode* normal = m_view->normalMode();
    // The user unticks the yarn cache and ticks node_modules.
    m_view->model().toggleCategory("yarn_cache");
    m_view->model().toggleCategory("node_modules");
    ASSERT_EQ(ticked(), (QSet<QString>{"python_pycache", "electron_cache", "node_modules"}));

    // Clean: the survey that follows no longer has those categories, and
    // the select menu counts only what is ticked now.
    DryRunSheet* sheet = openReview();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDone(sheet));
    QTest::mouseClick(sheet->keepButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::scanning; }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished; }, 30000));
    EXPECT_TRUE(ticked().isEmpty()) << ticked().values().join(' ').toStdString();
    EXPECT_EQ(normal->selectButton()->text(), "None");
    EXPECT_EQ(normal->summaryLabel()->text(), "No categories selected");
    EXPECT_FALSE(normal->reviewButton()->isEnabled());

    // A new visit keeps the untick of the yarn cache; the Python cache the
    // user kept ticked is ticked again when one turns up.
    writeFile(fresh + "/m.pyc", 4'000);
    surveyTheTree();
    m_window.reset();
    show();
    EXPECT_EQ(ticked(), (QSet<QString>{"python_pycache"}));
    EXPECT_EQ(m_view->normalMode()->selectButton()->text(), "1");
    // The fresh folder is removed again, since the home is shared by the suite.
    fs::remove_all(fs::path(fresh).parent_path());
}

// Normal mode ticks the "safe" categories it shows first on a visit; one
// that turns up in a later survey of the same visit starts unticked, however
// safe. The next visit's first display ticks it.
TEST_F(ReclaimViewTest, ASafeCategoryNewInALaterSurveyStartsUnticked) {
    // Seeding on first display ticks only python_pycache: node_modules is graded regenerates, not
    // safe.
    std::vector<Reclaimable> items{generated(1, "python_pycache", ReclaimSafety::safe, 30),
                                   generated(2, "node_modules", ReclaimSafety::regenerates, 30)};
    fakeSurvey(items);
    DevCleanupView& view = show();
    NormalMode* normal = view.normalMode();
    EXPECT_EQ(ticked(), QSet<QString>{"python_pycache"});

    // A new survey while the screen stays shown: the list empties, then
    // comes back with a Yarn cache.
    AppModelTestAccess::setScanPhase(*m_app, Phase::scanning);
    AppModelTestAccess::setReclaimables(*m_app, {});
    items.push_back(generated(3, "yarn_cache", ReclaimSafety::safe, 30));
    AppModelTestAccess::setReclaimables(*m_app, items);
    AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    EXPECT_EQ(ticked(), QSet<QString>{"python_pycache"});
    EXPECT_EQ(normal->selectButton()->text(), "1");
    CategoryRow* yarn = nullptr;
    for (CategoryRow* row : normal->rows()) {
        if (row->id() == "yarn_cache") yarn = row;
    }
    ASSERT_NE(yarn, nullptr);
    EXPECT_FALSE(yarn->box()->isChecked());

    // The next visit starts afresh: its first display ticks the safe ones.
    m_window.reset();
    // A new visit seeds again on its first display, which ticks yarn_cache too.
    show();
    EXPECT_EQ(ticked(), (QSet<QString>{"python_pycache", "yarn_cache"}));
}

TEST_F(ReclaimViewTest, BothModesListTheCategoriesInOneOrder) {
    // Categories sort by total size, largest first: node_modules holds 1,002 + 1,003 = 2,005
    // bytes, yarn_cache 1,004 and python_pycache 1,001. The developer groups must follow the same
    // order.
    fakeSurvey({generated(1, "python_pycache", ReclaimSafety::safe, 30),
                generated(2, "node_modules", ReclaimSafety::regenerates, 30),
                generated(3, "node_modules", ReclaimSafety::regenerates, 30),
                generated(4, "yarn_cache", ReclaimSafety::safe, 30)});
    DevCleanupView& view = show();
    const QStringList largestFirst{"node_modules", "yarn_cache", "python_pycache"};
    QStringList normal;
    for (CategoryRow* row : view.normalMode()->rows()) normal.append(row->id());
    EXPECT_EQ(normal, largestFirst);
    m_app->settings().setAudience(model::AppSettings::Audience::developer);
    QStringList developer;
    for (const auto& group : view.developerMode()->listModel()->groups())
        developer.append(
            QString::fromUtf8(group.category->id.data(), static_cast<qsizetype>(group.category->id.size())));
    EXPECT_EQ(developer, largestFirst);
}

// Leaving the screen and coming back: a new view and a new clean-up model,
// the same ticks in both modes, and nothing in the view to keep them.
TEST_F(ReclaimViewTest, TicksOfBothModesSurviveLeavingAndReturning) {
    // The ticks set on the first visit must be found again on the second, on a new view, with
    // nothing done in between.
    const std::vector<Reclaimable> items{generated(1, "python_pycache", ReclaimSafety::safe, 30),
                                         generated(2, "node_modules", ReclaimSafety::regenerates, 30),
                                         generated(3, "node_modules", ReclaimSafety::regenerates, 30)};
    fakeSurvey(items);
    for (int visit = 0; visit < 2; ++visit) {
        DevCleanupView& view = show();
        NormalMode* normal = view.normalMode();
        DeveloperMode* dev = view.developerMode();
        m_app->settings().setAudience(model::AppSettings::Audience::normal);
        if (visit == 0) {
            EXPECT_EQ(ticked(), QSet<QString>{"python_pycache"});
            // Normal mode: tick node_modules by its row.
            for (CategoryRow* row : normal->rows()) {
                // Ticking the row selects both node_modules items.
                if (row->id() == "node_modules") QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(200, 12));
            }
            // Developer mode: untick the first node_modules folder by its box.
            m_app->settings().setAudience(model::AppSettings::Audience::developer);
            dev->listModel()->toggleExpanded("node_modules");
            // Row 0 is the group header, so row 1 is the first item. That is items[2], the larger
            // at 1,003 bytes, which its box unticks, leaving items[1] selected.
            const QModelIndex first = dev->listModel()->index(1);
            ASSERT_EQ(dev->listModel()->item(first)->id, items[2].id);  // the larger one first
            QTest::mouseClick(dev->list()->viewport(), Qt::LeftButton, {},
                              DevRowDelegate::checkRect(dev->list()->visualRect(first), false, false).center());
        }
        // One node_modules item is still selected, so its category counts as ticked.
        EXPECT_EQ(ticked(), (QSet<QString>{"python_pycache", "node_modules"})) << "visit " << visit;
        EXPECT_EQ(normal->selectButton()->text(), "2") << "visit " << visit;
        EXPECT_EQ(view.model().selected(), (std::unordered_set<std::string>{items[0].id, items[1].id}))
            << "visit " << visit;
        m_app->settings().setAudience(model::AppSettings::Audience::developer);
        EXPECT_EQ(dev->countLabel()->text(), "2 items selected") << "visit " << visit;
        // Dropping the window ends the visit; the next pass builds a new view over the same
        // models.
        m_window.reset();
    }
}

// ---- developer mode ----

TEST_F(ReclaimViewTest, DeveloperSliderWritesWholeDaysAndFilters) {
    // The items are 3, 20 and 40 days old. The slider starts at 14 days, which shows the two older
    // items. At 30 days only the 40-day item is shown, Home gives 0 ("all") with all three, and
    // one step right gives "1 day".
    fakeSurvey({generated(1, "node_modules", ReclaimSafety::regenerates, 3),
                generated(2, "node_modules", ReclaimSafety::regenerates, 20),
                generated(3, "python_pycache", ReclaimSafety::safe, 40)});
    m_app->settings().setAudience(model::AppSettings::Audience::developer);
    DevCleanupView& view = show();
    DeveloperMode* dev = view.developerMode();
    ASSERT_TRUE(dev->isVisible());
    EXPECT_EQ(dev->slider()->value(), 14);
    EXPECT_EQ(dev->ageLabel()->text(), "14 days");
    EXPECT_EQ(dev->shownLabel()->text(), "2 of 3 shown");

    dev->slider()->setValue(30);
    EXPECT_EQ(view.model().ageDays(), 30);
    EXPECT_EQ(dev->shownLabel()->text(), "1 of 3 shown");
    EXPECT_EQ(dev->listModel()->rowCount(), 1);
    QTest::keyClick(dev->slider(), Qt::Key_Home);
    EXPECT_EQ(view.model().ageDays(), 0);
    EXPECT_EQ(dev->ageLabel()->text(), "all");
    EXPECT_EQ(dev->shownLabel()->text(), "3 of 3 shown");
    QTest::keyClick(dev->slider(), Qt::Key_Right);
    EXPECT_EQ(view.model().ageDays(), 1);
    EXPECT_EQ(dev->ageLabel()->text(), "1 day");

    // Seeded: the safe and regenerating items are ticked.
    dev->slider()->setValue(0);
    // With the filter off, all three items count as selected: seeding ticks both the safe and the
    // regenerating grades.
    EXPECT_EQ(dev->countLabel()->text(), "3 items selected");
}

TEST_F(ReclaimViewTest, DeveloperFilterThatHidesEveryItemShowsTheEmptyStateAndTheSandButton) {
    // At 180 days neither item (3 and 40 days old) passes the filter. The list gives way to the
    // empty state, and every figure reads zero.
    fakeSurvey({generated(1, "node_modules", ReclaimSafety::regenerates, 3),
                generated(2, "python_pycache", ReclaimSafety::safe, 40)});
    m_app->settings().setAudience(model::AppSettings::Audience::developer);
    // Reduce motion makes the figures jump to their final values, so the screenshots show them
    // settled.
    ui::setReduceMotionOverride(true);  // the screenshots show where the figures end
    DevCleanupView& view = show();
    DeveloperMode* dev = view.developerMode();
    EXPECT_FALSE(dev->showsNoneOldEnough());
    EXPECT_TRUE(dev->list()->isVisible());

    dev->slider()->setValue(180);
    EXPECT_EQ(dev->shownLabel()->text(), "0 of 2 shown");
    EXPECT_TRUE(dev->showsNoneOldEnough());
    EXPECT_TRUE(dev->noneOldEnough()->isVisible());
    EXPECT_FALSE(dev->list()->isVisible());
    EXPECT_EQ(dev->noneOldEnough()->title(), "Nothing this old");
    EXPECT_TRUE(dev->noneOldEnough()->description().contains("more than 180 days"));
    EXPECT_EQ(dev->countLabel()->text(), "0 items selected");
    EXPECT_EQ(dev->bytesLabel()->text(), "0 bytes");

    // The disabled "Clean selected" is sand at 30 %, its label soft ink.
    ui::CapsuleButton* clean = dev->cleanButton();
    EXPECT_FALSE(clean->isEnabled());
    for (const bool dark : {true, false}) {
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        const ui::TolmTheme theme = ui::themeOf(clean);
        EXPECT_EQ(clean->textColor(), theme.inkSoft);
        ASSERT_TRUE(clean->disabledFill().has_value());
        QColor sand = ui::paletteSand();
        sand.setAlphaF(0.3f);
        EXPECT_EQ(clean->disabledFill()->color(), sand);
        test::settle();
        tolm::test::saveScreenshot(m_window.get(), dark ? "reclaim-developer-none-old-enough-dark"
                                                        : "reclaim-developer-none-old-enough-light");
    }

    // Back at 0 the list returns and the empty state goes.
    dev->slider()->setValue(0);
    EXPECT_FALSE(dev->showsNoneOldEnough());
    EXPECT_TRUE(dev->list()->isVisible());
    // The override is cleared so later tests see the platform setting again.
    ui::setReduceMotionOverride(std::nullopt);
}

// When the selection drops to nothing, "Clean selected" springs from amber
// to sand at 30 %: every frame lies between the two looks, never paler or
// darker than both (the amber fitted to the disabled ink was near white in
// the light palette, near black in the dark one).
TEST_F(ReclaimViewTest, CleanSelectedFadesFromAmberToSandWithoutAFlash) {
    for (const bool dark : {false, true}) {
        fakeSurvey({generated(1, "python_pycache", ReclaimSafety::safe, 30),
                    generated(2, "python_pycache", ReclaimSafety::safe, 30)});
        m_app->settings().setAudience(model::AppSettings::Audience::developer);
        ui::setReduceMotionOverride(false);
        // Motion is forced on so that the change of look runs as a spring the test can sample
        // mid-way.
        DevCleanupView& view = show(*m_app->modules().cleanup(), dark);
        DeveloperMode* dev = view.developerMode();
        ui::CapsuleButton* clean = dev->cleanButton();
        ASSERT_TRUE(clean->isEnabled());
        // A point on the capsule above the label.
        const QPoint fill(clean->width() / 2, 4);
        // grab() returns device pixels, so the logical point is scaled by the device pixel ratio
        // before sampling.
        auto colourNow = [&] { return clean->grab().toImage().pixelColor(fill * clean->devicePixelRatio()); };
        const QColor on = colourNow();

        QListView* list = dev->list();
        // The header's box unticks the whole group, both items, which empties the selection.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {},
            DevRowDelegate::checkRect(list->visualRect(dev->listModel()->headerIndex(0)), true, false).center());
        ASSERT_FALSE(clean->isEnabled());
        ASSERT_TRUE(clean->isSpringing());
        // Sampled straight after the click, while the spring is still running.
        const QColor between = colourNow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !clean->isSpringing(); }, 5000));
        const QColor off = colourNow();
        // Each channel of the mid-spring colour must lie between the two end colours, within 3
        // levels either way. For example, with red at 200 enabled and 120 disabled, the mid value
        // must fall between 117 and 203.
        for (auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
            const int low = std::min((on.*channel)(), (off.*channel)());
            const int high = std::max((on.*channel)(), (off.*channel)());
            EXPECT_GE((between.*channel)(), low - 3)
                << (dark ? "dark " : "light ") << between.name().toStdString() << " between " << on.name().toStdString()
                << " and " << off.name().toStdString();
            EXPECT_LE((between.*channel)(), high + 3)
                << (dark ? "dark " : "light ") << between.name().toStdString() << " between " << on.name().toStdString()
                << " and " << off.name().toStdString();
        }
        m_window.reset();
    }
    ui::setReduceMotionOverride(std::nullopt);
}

// The selection bar's figures roll to their new values; the lines rolling in
// (down to "0 items selected") are drawn whole, not cut off at their line's
// edges, while the lines stand where the bar's padding puts them.
TEST_F(ReclaimViewTest, SelectionFiguresRollInWhole) {
    fakeSurvey({generated(1, "python_pycache", ReclaimSafety::safe, 30)});
    m_app->settings().setAudience(model::AppSettings::Audience::developer);
    ui::setReduceMotionOverride(false);
    DevCleanupView& view = show(*m_app->modules().cleanup(), false);
    DeveloperMode* dev = view.developerMode();
    ui::NumericLabel* bytes = dev->bytesLabel();
    ui::NumericLabel* count = dev->countLabel();
    ASSERT_EQ(count->text(), "1 item selected");
    // 20 px from the bar's top to the amount's line, 2 px between the lines.
    const QWidget* bar = dev->cleanButton()->parentWidget();
    const int bytesLine = bytes->mapTo(bar, QPoint(0, bytes->rollRoom())).y();
    const int countLine = count->mapTo(bar, QPoint(0, count->rollRoom())).y();
    EXPECT_EQ(bytesLine, 20);
    EXPECT_EQ(countLine, bytesLine + bytes->lineHeight() + 2);

    // Ink in the label's first or last pixel row: a glyph cut off there.
    auto inkOnTheEdge = [](ui::NumericLabel* label) {
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        for (const int y : {0, image.height() - 1}) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 0) return true;
            }
        }
        return false;
    };
    QListView* list = dev->list();
    // Unticking the only group empties the selection and starts both figures rolling.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {},
        DevRowDelegate::checkRect(list->visualRect(dev->listModel()->headerIndex(0)), true, false).center());
    EXPECT_EQ(count->text(), "0 items selected");
    ASSERT_TRUE(count->isRolling());
    int frames = 0;
    // Inspects each frame until both rolls end, with a cap of 5,000 rounds so the loop cannot run
    // forever.
    while ((count->isRolling() || bytes->isRolling()) && frames < 5000) {
        EXPECT_FALSE(inkOnTheEdge(count)) << "frame " << frames;
        EXPECT_FALSE(inkOnTheEdge(bytes)) << "frame " << frames;
        ++frames;
        // Frame by frame: the roll runs on the clock, so time is what this
        // loop lets pass.
        QTest::qWait(1);
    }
    // At least two frames must have been checked, so the roll was actually seen in motion.
    EXPECT_GE(frames, 2);
    // Once the roll ends, the count line is back where the bar's padding placed it.
    EXPECT_EQ(count->mapTo(bar, QPoint(0, count->rollRoom())).y(), countLine);
    ui::setReduceMotionOverride(std::nullopt);
}

TEST_F(ReclaimViewTest, DeveloperGroupsOpenByHeaderAndChevronWhileTheirBoxOnlyTicks) {
    // Two node_modules items form one seeded group. The python_venv item forms a second group that
    // seeding leaves unticked. Both start collapsed, so only the two headers are rows.
    std::vector<Reclaimable> items{generated(1, "node_modules", ReclaimSafety::regenerates, 30),
                                   generated(2, "node_modules", ReclaimSafety::regenerates, 30),
                                   generated(3, "python_venv", ReclaimSafety::review, 30)};
    fakeSurvey(items);
    m_app->settings().setAudience(model::AppSettings::Audience::developer);
    DevCleanupView& view = show();
    DeveloperMode* dev = view.developerMode();
    QListView* list = dev->list();
    DevListModel* rows = dev->listModel();
    ASSERT_EQ(rows->rowCount(), 2);
    auto headerRect = [&](int group) { return list->visualRect(rows->headerIndex(group)); };
    auto state = [&](int group) { return rows->headerIndex(group).data(Qt::CheckStateRole).value<Qt::CheckState>(); };

    // Free area of the header: opens, again: closes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, headerRect(0).center() + QPoint(60, 0));
    EXPECT_EQ(rows->rowCount(), 4);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, headerRect(0).center() + QPoint(60, 0));
    EXPECT_EQ(rows->rowCount(), 2);
    // The chevron does the same.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, DevRowDelegate::chevronRect(headerRect(0), true).center());
    EXPECT_EQ(rows->rowCount(), 4);
    EXPECT_TRUE(rows->isExpanded("node_modules"));

    // The group's box only ticks: the review group (nothing seeded) goes on.
    const int venvGroup = 1;
    EXPECT_EQ(state(venvGroup), Qt::Unchecked);
    // The group box only ticks: the rows stay at four, and the count rises to 3 as the python_venv
    // item joins.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      DevRowDelegate::checkRect(headerRect(venvGroup), true, false).center());
    EXPECT_EQ(state(venvGroup), Qt::Checked);
    EXPECT_EQ(rows->rowCount(), 4);
    EXPECT_EQ(dev->countLabel()->text(), "3 items selected");

    // Unticking one item turns its group's box off.
    EXPECT_EQ(state(0), Qt::Checked);
    // Row 1 is the first node_modules item in the expanded group.
    const QRect firstItem = list->visualRect(rows->index(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      DevRowDelegate::checkRect(firstItem, false, false).center());
    // With one of its items unticked, the group's box reads Unchecked rather than partly checked.
    EXPECT_EQ(state(0), Qt::Unchecked);
    EXPECT_EQ(dev->countLabel()->text(), "2 items selected");

    // The selected figure counts to its new value; at once under reduce motion.
    ui::setReduceMotionOverride(false);
    // With motion on, re-ticking the item sets both figures rolling. The next click, under reduce
    // motion, unticks it with the figures set at once.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      DevRowDelegate::checkRect(firstItem, false, false).center());
    EXPECT_TRUE(dev->bytesLabel()->isRolling());
    EXPECT_TRUE(dev->countLabel()->isRolling());
    ui::setReduceMotionOverride(true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      DevRowDelegate::checkRect(firstItem, false, false).center());
    EXPECT_FALSE(dev->bytesLabel()->isRolling());
    EXPECT_FALSE(dev->countLabel()->isRolling());
    ui::setReduceMotionOverride(std::nullopt);

    // Emptying the selection springs the button to its sand look; under
    // reduce motion it turns at once.
    ui::setReduceMotionOverride(false);
    // An empty selection disables the button and, with motion on, springs it. Under reduce motion
    // a non-empty selection enables it without a spring.
    DevCleanupModelTestAccess::setSelected(view.model(), {});
    EXPECT_FALSE(dev->cleanButton()->isEnabled());
    EXPECT_TRUE(dev->cleanButton()->isSpringing());
    ui::setReduceMotionOverride(true);
    DevCleanupModelTestAccess::setSelected(view.model(), {items[0].id});
    EXPECT_TRUE(dev->cleanButton()->isEnabled());
    EXPECT_FALSE(dev->cleanButton()->isSpringing());
    ui::setReduceMotionOverride(std::nullopt);

    // Nothing ticked: the clean button is off.
    DevCleanupModelTestAccess::setSelected(view.model(), {});
    EXPECT_FALSE(dev->cleanButton()->isEnabled());
    EXPECT_EQ(dev->countLabel()->text(), "0 items selected");
}

// The user's journey: untick, clean, and the survey that the clean-up starts
// keeps the unticks; so does the next visit. Items never seen take the default.
TEST_F(ReclaimViewTest, DeveloperUnticksOutliveTheCleanUpsSurveyAndTheVisit) {
    HomeTree tree;
    // Developer-mode unticks must survive the survey that follows a clean-up and a later visit;
    // items never seen before take the default tick.
    const std::string fresh = home() + "/proj/developer-fresh/__pycache__";
    // Removes any leftover from an earlier run, so the fresh folder is new to this test.
    fs::remove_all(fs::path(fresh).parent_path());
    surveyTheTree();
    m_app->settings().setAudience(model::AppSettings::Audience::developer);
    show();
    DeveloperMode* dev = m_view->developerMode();
    // The slider starts at 14 days, which would hide files written moments ago.
    dev->slider()->setValue(0);  // the tree was written just now
    QListView* list = dev->list();
    DevListModel* rows = dev->listModel();
    // Clicks the header box of the group for `category`, and returns false when no such group is
    // listed.
    auto clickGroupBox = [&](const std::string& category) {
        for (int g = 0; g < static_cast<int>(rows->groups().size()); ++g) {
            if (rows->groups()[static_cast<size_t>(g)].category->id != category) continue;
            const QRect header = list->visualRect(rows->headerIndex(g));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              DevRowDelegate::checkRect(header, true, false).center());
            return true;
        }
        return false;
    };
    auto selectedPaths = [&] {
        std::vector<std::string> paths;
        for (const auto& item : m_view->model().selectedItems(m_app->reclaimables())) paths.push_back(item.path);
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    // Seeded: everything not graded "review" (pycache, yarn, Code cache, node_modules, Rust target, Gradle).
    ASSERT_EQ(selectedPaths().size(), 6u);
    // Untick the Rust target, node_modules, the Gradle caches and the yarn
    // cache; keep the Python cache and Code's.
    for (const char* category : {"rust_target", "node_modules", "gradle", "yarn_cache"}) {
        ASSERT_TRUE(clickGroupBox(category)) << category;
    }
    // Sorted by path, "/.config/Code/Cache" comes before "/proj/py/__pycache__".
    ASSERT_EQ(selectedPaths(), (std::vector<std::string>{tree.codeCache, tree.pycache}));

    QTest::mouseClick(dev->cleanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() != nullptr; }, 10'000));
    DryRunSheet* sheet = m_view->sheet();
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDone(sheet));
    EXPECT_FALSE(exists(tree.pycache));
    // The clean-up removes only the two ticked items; the unticked rust_target folder stays.
    EXPECT_TRUE(exists(tree.target));
    // Closing the sheet starts the survey that follows the clean-up.
    QTest::mouseClick(sheet->keepButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::scanning; }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished; }, 30000));

    // The survey that followed: what the user left out stays out.
    EXPECT_TRUE(selectedPaths().empty());
    EXPECT_EQ(dev->countLabel()->text(), "0 items selected");
    EXPECT_FALSE(dev->cleanButton()->isEnabled());

    // The next visit, with one folder never seen before: only that one is ticked.
    writeFile(fresh + "/m.pyc", 4'000);
    surveyTheTree();
    m_window.reset();
    show();
    dev = m_view->developerMode();
    dev->slider()->setValue(0);
    EXPECT_EQ(selectedPaths(), std::vector<std::string>{fresh});
    EXPECT_EQ(dev->countLabel()->text(), "1 item selected");
    // The fresh folder is removed again, since the home is shared by the suite.
    fs::remove_all(fs::path(fresh).parent_path());
}

// The Developer rows and the review sheet name an item's folder with the
// home folder written "~", as the uninstall sheet does.
TEST_F(ReclaimViewTest, DeveloperRowsAndTheReviewWriteTheHomeFolderAsTilde) {
    HomeTree tree;
    // npm's cache, cleaned by npm told the folder: the command shows "~" too.
    writeFile(home() + "/.npm/_cacache/index-v5/00/entry", 25'000);
    const QString npmCommand = "/usr/bin/env npm cache clean --force --cache ~/.npm";
    if (!m_app) m_app = std::make_unique<model::AppModel>(appBackend());
    m_app->settings().setScanRoots(
        {home() + "/proj", home() + "/.cache", home() + "/.config", home() + "/.gradle", home() + "/.npm"});
    m_app->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished; }, 30000));
    settleOffer();
    m_app->settings().setAudience(model::AppSettings::Audience::developer);
    show();
    DeveloperMode* dev = m_view->developerMode();
    dev->slider()->setValue(0);  // the tree was written just now
    DevListModel* rows = dev->listModel();
    // Every group is expanded so each item gets a row.
    for (const auto& group : rows->groups()) rows->toggleExpanded(model::toQString(group.category->id));
    QStringList folders;
    QStringList commands;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row);
        // Header rows carry no folder, so they are skipped.
        if (index.data(DevListModel::isHeaderRole).toBool()) continue;
        folders << index.data(DevListModel::folderRole).toString();
        if (const QString command = index.data(DevListModel::commandRole).toString(); !command.isEmpty())
            commands << command;
    }
    folders.sort();
    // Shown folders are the items' parent folders, with the home written "~", sorted.
    const QStringList expected{"~/.cache",  "~/.config/Code", "~/.gradle", "~/.npm",
                               "~/proj/py", "~/proj/rs",      "~/proj/web"};
    EXPECT_EQ(folders, expected);
    EXPECT_EQ(commands, QStringList{npmCommand});

    QTest::mouseClick(dev->cleanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() != nullptr; }, 10'000));
    QAbstractItemModel* review = m_view->sheet()->list()->model();
    QStringList reviewed;
    QStringList reviewedCommands;
    for (int row = 0; row < review->rowCount(); ++row) {
        reviewed << review->index(row, 0).data(ReviewListModel::folderRole).toString();
        const QString method = review->index(row, 0).data(ReviewListModel::methodRole).toString();
        // The sheet's method column shows "Trash" for items that are moved; anything else is the
        // command shown to the user.
        if (method != "Trash") reviewedCommands << method;
    }
    reviewed.sort();
    EXPECT_EQ(reviewed, expected);
    EXPECT_EQ(reviewedCommands, QStringList{npmCommand});
    // What runs still names the folder itself.
    for (const auto& item : m_view->sheet()->items()) {
        // The displayed command writes the folder as "~", but the argument actually passed still
        // ends with the full home path.
        if (item.method.isCommand()) EXPECT_EQ(item.method.args.back(), home() + "/.npm");
    }
    for (const bool dark : {true, false}) {
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        QTest::qWait(0);
        tolm::test::saveScreenshot(m_view->sheet()->window(),
                                   dark ? "reclaim-review-paths-dark" : "reclaim-review-paths-light");
        tolm::test::saveScreenshot(m_window.get(),
                                   dark ? "reclaim-developer-paths-dark" : "reclaim-developer-paths-light");
    }
    // Cancelling leaves everything in place for the next test.
    m_view->sheet()->cancel();
}

TEST_F(ReclaimViewTest, TenThousandItemsScrollAndFilterWithoutAWidgetPerRow) {
    // Builds `count` node_modules items aged 0 to 89 days (i % 90). It expands the group, shows
    // every item, scrolls to the bottom, filters at 60 days, then counts the window's widgets.
    auto widgetsFor = [&](int count) {
        std::vector<Reclaimable> items;
        for (int i = 0; i < count; ++i)
            items.push_back(generated(i, "node_modules", ReclaimSafety::regenerates, i % 90));
        fakeSurvey(std::move(items));
        m_app->settings().setAudience(model::AppSettings::Audience::developer);
        DevCleanupView& view = show();
        DeveloperMode* dev = view.developerMode();
        dev->listModel()->toggleExpanded("node_modules");
        dev->slider()->setValue(0);
        // With the group open and no filter, there is one row per item plus the header.
        EXPECT_EQ(dev->listModel()->rowCount(), count + 1);
        dev->list()->scrollToBottom();
        QApplication::processEvents();
        dev->slider()->setValue(60);
        EXPECT_LT(dev->listModel()->rowCount(), count + 1);
        const auto widgets = m_window->findChildren<QWidget*>().size();
        m_window.reset();
        return widgets;
    };
    const auto few = widgetsFor(10);
    const auto many = widgetsFor(10'000);
    // The widget count is the same for 10 items as for 10,000, so rows are painted rather than
    // built as widgets.
    EXPECT_EQ(few, many);
}

TEST_F(ReclaimViewTest, CleanDriveWhenNothingWasFound) {
    for (const auto audience : {model::AppSettings::Audience::normal, model::AppSettings::Audience::developer}) {
        // Both audiences show the same empty state when the survey found nothing.
        fakeSurvey({});
        m_app->settings().setAudience(audience);
        DevCleanupView& view = show();
        EXPECT_TRUE(view.emptyState()->isVisible());
        EXPECT_EQ(view.emptyState()->title(), "Clean drive");
        EXPECT_EQ(view.emptyState()->description(), "Nothing to reclaim right now.");
        m_window.reset();
    }
}

// ---- screenshots ----

TEST_F(ReclaimViewTest, Screenshots) {
    HomeTree tree;
    survey();
    // The process runs after the survey, so the electron_cache category shows as held in every
    // shot.
    m_running = {{4242, "code", "code"}};
    for (const bool dark : {true, false}) {
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        m_app->settings().setAudience(model::AppSettings::Audience::normal);
        DevCleanupView& view = show(backend(), dark);
        test::settle();
        tolm::test::saveScreenshot(m_window.get(), QStringLiteral("reclaim-normal-") + palette);
        // Ticked rows and unticked ones: every badge, label and box reads.
        ASSERT_FALSE(ticked().isEmpty());
        // There must be both ticked and unticked rows, so the contrast audit covers both looks.
        ASSERT_LT(ticked().size(), view.normalMode()->findChildren<CategoryRow*>().size());
        EXPECT_EQ(test::auditContrast(*m_window, QStringLiteral("reclaim-normal-") + palette).toStdString(), "");
        view.normalMode()->toggleSafetyInfo();
        test::settle();
        ASSERT_TRUE(view.normalMode()->popover());
        QPixmap shot = m_window->grab();
        QPainter painter(&shot);
        QWidget* popover = view.normalMode()->popover();
        // The popover is grabbed separately and painted onto the window's grab at its screen
        // position, mapped into window coordinates.
        painter.drawPixmap(m_window->mapFromGlobal(popover->mapToGlobal(QPoint(0, 0))), popover->grab());
        painter.end();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        shot.save(folder + QStringLiteral("/reclaim-popover-") + palette + QStringLiteral(".png"));
        view.normalMode()->toggleSafetyInfo();

        DryRunSheet* sheet = openReview();
        ASSERT_NE(sheet, nullptr);
        test::settle();
        QPixmap withSheet = m_window->grab();
        QPainter over(&withSheet);
        QWidget* dialog = sheet->window();
        // A black layer at alpha 90 dims the window before the sheet is painted on top.
        over.fillRect(withSheet.rect(), QColor(0, 0, 0, 90));
        over.drawPixmap(m_window->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))), dialog->grab());
        over.end();
        withSheet.save(folder + QStringLiteral("/reclaim-sheet-") + palette + QStringLiteral(".png"));
        // The audit runs on the sheet's own window.
        EXPECT_EQ(test::auditContrast(*dialog, QStringLiteral("reclaim-sheet-") + palette).toStdString(), "");
        QTest::keyClick(dialog, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.sheet() == nullptr; }, 10'000));

        m_app->settings().setAudience(model::AppSettings::Audience::developer);
        // Age 0 shows every item, and the two expanded groups show item rows next to headers.
        view.model().setAgeDays(0);
        view.developerMode()->listModel()->toggleExpanded("electron_cache");
        view.developerMode()->listModel()->toggleExpanded("rust_target");
        test::settle();
        tolm::test::saveScreenshot(m_window.get(), QStringLiteral("reclaim-developer-") + palette);
        // The window goes before the next palette's pass builds a new view.
        m_window.reset();
    }
}

}  // namespace
}  // namespace tolm::screens
