/*
 * Tests the clutter screen against an AppModel whose backend records each removal, notes which
 * thread asked for it, and can park it before the real engine move. Each test fills the model with
 * a finished survey of small files in a temporary tree and shows a ClutterView. It then drives the
 * view through row menus, filter chips and the order picker, and reads back rows, chip amounts,
 * notices and the files on disk. A test that needs to see a move in flight calls hold(true) before
 * starting it, then hold(false) and waitForMoves() afterwards.
 */
#include "screens/survey/ClutterView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/FormatBytes.h"
#include "model/ModelTestSupport.h"
#include "model/RemovalRegister.h"
#include "model/ResultFigures.h"
#include "screens/survey/ClutterContent.h"
#include "screens/survey/LargeFileList.h"
#include "support/ModelTestAccess.h"
#include "support/RecordingRevealer.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TempTree.h"
#include "ui/FileReveal.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/FilterChip.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/ModuleScanningFace.h"
#include "ui/widgets/SegmentedControl.h"

using tolm::model::AppModelTestAccess;

namespace tolm::screens {
namespace {

using engine::FileType;
using engine::LargeFile;
using Phase = model::AppModel::ScanPhase;

using test::RecordingRevealer;

// Uses lstat, so an entry counts even when it is a symlink whose target is gone.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Each test gets a fresh data home, a fresh temporary tree and a model built in SetUp; the view is
// built only when a test calls show().
class ClutterViewTest : public model::test::FreshDataHome {
protected:
    void SetUp() override {
        FreshDataHome::SetUp();
        // Starts from the inert backend and replaces only its remove step, so the survey's moves
        // reach the real engine while everything else stays inert.
        auto backend = model::test::inertBackend();
        // The real move, inside this test's data folder, seen on its way.
        backend.remove = [this](const tolm::engine::ListedItem& listed, model::RemovalMode mode,
                                const model::RemovalRules& rules) {
            {
                // The lock guards m_moved, both counters and m_open, which the test thread reads
                // while worker threads write them.
                std::unique_lock lock(m_mutex);
                m_moved.push_back(listed.path);
                // A call on the window thread is only counted, never parked: parking it would
                // block the event loop that the test needs in order to call hold(false), so the
                // test would hang.
                if (std::this_thread::get_id() == m_windowThread) {
                    ++m_onWindowThread;
                } else {
                    ++m_waiting;
                    m_changed.notify_all();
                    // A parked worker wakes only when hold(false) sets m_open; with m_open true
                    // from the start, moves pass straight through unless a test holds them.
                    m_changed.wait(lock, [this] { return m_open; });
                    --m_waiting;
                }
            }
            // The real move runs after the lock is released, so several let-go moves do not wait
            // on one another.
            return engine::removeItem(listed, mode, rules);
        };
        m_app = std::make_unique<model::AppModel>(std::move(backend));
    }
    void TearDown() override {
        // Releases any parked worker before the view and model go, so no backend call is still
        // waiting on this fixture's mutex when it is destroyed.
        hold(false);
        // The view is destroyed before the model because it was built holding a reference to the
        // model.
        m_view.reset();
        m_app.reset();
        FreshDataHome::TearDown();
    }

    // Writes a 1-byte file but reports `size` bytes, with a modification time `daysOld` whole days
    // before m_now (400 days is 9600 hours). The identity is read from the file on disk, so a
    // later file swapped in at the same path no longer matches it.
    LargeFile file(const std::string& name, qint64 size, int daysOld, FileType type) {
        m_tree.file(name, 1);
        return LargeFile{m_tree.path(name), size, m_now - std::chrono::hours(24 * daysOld), type,
                         engine::identityAt(m_tree.path(name))};
    }

    // A finished survey: files largest first, as the survey delivers them.
    void finishSurvey(std::vector<LargeFile> topFiles, engine::TypeTotals totals) {
        engine::ScanInsights insights;
        insights.topFiles = std::move(topFiles);
        insights.typeTotals = std::move(totals);
        AppModelTestAccess::setInsights(*m_app, std::move(insights));
        AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    }

    void standardSurvey() {
        // The type totals deliberately differ from the listed files (video totals 9000 across 12
        // files, but only 8000 is listed), so tests can tell survey-wide totals from listed sums.
        // Audio has files but 0 bytes, and one name holds markup characters that must appear as
        // plain text.
        finishSurvey(
            {
                file("Movies/film.mkv", 5000, 10, FileType::video),
                file("Downloads/disk.iso", 4000, 400, FileType::diskImage),
                file("Movies/clip.mp4", 3000, 400, FileType::video),
                file("Docs/report.pdf", 3000, 700, FileType::document),
                file("Docs/<b>bold<i>", 1000, 0, FileType::other),
            },
            {{FileType::video, {9000, 12}},
             {FileType::diskImage, {4000, 1}},
             {FileType::document, {3500, 7}},
             {FileType::other, {1200, 3}},
             {FileType::audio, {0, 4}}});
    }

    // Each call replaces the previous view, which is destroyed when m_view is reassigned; EXPECT
    // rather than ASSERT lets the helper still return the view if exposure times out.
    ClutterView& show() {
        m_view = std::make_unique<ClutterView>(*m_app, m_revealer);
        m_view->resize(900, 620);
        m_view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        return *m_view;
    }

    // Names come back in display order, so comparing the whole vector checks both which rows are
    // shown and the sort order.
    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        const LargeFileList* list = m_view->content()->list();
        for (int row = 0; row < list->rowCount(); ++row) names.push_back(list->rowTexts(row).name.toStdString());
        return names;
    }

    // Returns nullptr when no chip has that label; tests use this to check that a chip has
    // disappeared.
    tolm::ui::FilterChip* chip(const QString& label) const {
        for (tolm::ui::FilterChip* c : m_view->content()->chips()) {
            if (c->text() == label) return c;
        }
        return nullptr;
    }

    // Opens the row's menu with a click on its button and picks an entry.
    void chooseFromRowMenu(int row, const QString& entry) {
        LargeFileList* list = m_view->content()->list();
        // Clicks the centre of the row's menu button, in viewport coordinates, and expects the
        // menu to open as the application's active popup.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->menuButtonRect(row).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed ASSERT here returns only from this helper, so the calling test records the
        // failure and carries on.
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // If several actions share the label, the last one wins.
            if (action->text() == entry) chosen = action;
        }
        ASSERT_NE(chosen, nullptr) << entry.toStdString();
        // The popup is closed before the action fires, so the handler runs with no popup still
        // open.
        menu->close();
        chosen->trigger();
    }

    // Holds the backend's moves (on their own threads) until let go.
    void hold(bool held) {
        {
            // Flipping m_open affects only workers that have not yet passed their wait; the notify
            // happens after the lock is dropped, so woken workers can take it at once.
            std::lock_guard lock(m_mutex);
            m_open = !held;
        }
        m_changed.notify_all();
    }
    // Counts the backend calls currently parked, which tells a test that a move has really left
    // the window thread.
    int waiting() {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    // Returns a copy taken under the lock, since workers may still be appending.
    std::vector<std::string> moved() {
        std::lock_guard lock(m_mutex);
        return m_moved;
    }
    // Until every move the view started has come back.
    void waitForMoves() {
        // Polls, with the event loop running, until the content reports no busy paths. That gives
        // each move's outcome a chance to come back to the view, for up to 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_view->content()->busyPaths().empty(); }, 30000));
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    int m_waiting = 0;
    // Captured when the fixture is constructed on the test's thread, which is also where the
    // widgets live.
    const std::thread::id m_windowThread = std::this_thread::get_id();
    int m_onWindowThread = 0;          // moves the backend was asked for on the window's thread
    std::vector<std::string> m_moved;  // paths handed to the model's backend
    test::TempTree m_tree;
    // Set a minute before now, so a file aged 0 days never lies in the future when the view
    // measures ages against the clock.
    std::chrono::system_clock::time_point m_now = std::chrono::system_clock::now() - std::chrono::minutes(1);
    RecordingRevealer m_revealer;
    std::unique_ptr<model::AppModel> m_app;
    std::unique_ptr<ClutterView> m_view;
};

TEST_F(ClutterViewTest, LargestFirstByDefault) {
    standardSurvey();
    ClutterView& view = show();
    // Picker index 0 is the size order.
    EXPECT_EQ(view.content()->orderPicker()->current(), 0);
    EXPECT_FALSE(view.content()->sortByAge());
    EXPECT_EQ(listedNames(),
              (std::vector<std::string>{"film.mkv", "disk.iso", "clip.mp4", "report.pdf", "<b>bold<i>"}));
    const auto row = view.content()->list()->rowTexts(0);
    EXPECT_EQ(row.folder.toStdString(), m_tree.path("Movies"));
    // 10 days before m_now shows as "10d ago", and 5000 bytes shows as "5 KB".
    EXPECT_EQ(row.age.toStdString(), "10d ago");
    EXPECT_EQ(row.size.toStdString(), "5 KB");
}

// The ages are report 700 days, disk and clip 400 each, film 10 and the bold name 0. Disk (4000
// bytes) comes before clip (3000 bytes) because their tie keeps size order.
TEST_F(ClutterViewTest, OldestListsTheLeastRecentlyModifiedFirstWithTiesInSizeOrder) {
    // clip.mp4 and disk.iso were modified at the same moment: the larger stays first.
    standardSurvey();
    ClutterView& view = show();
    tolm::ui::SegmentedControl* order = view.content()->orderPicker();
    EXPECT_EQ(view.content()->subtitle(), "the heaviest files in your survey");
    // Segment 1 of the order picker switches to oldest first and lengthens the subtitle; segment 0
    // switches back.
    QTest::mouseClick(order, Qt::LeftButton, {}, order->segmentRect(1).center());
    EXPECT_TRUE(view.content()->sortByAge());
    EXPECT_EQ(listedNames(),
              (std::vector<std::string>{"report.pdf", "disk.iso", "clip.mp4", "film.mkv", "<b>bold<i>"}));
    EXPECT_EQ(view.content()->subtitle(), "the heaviest files in your survey, oldest first");
    QTest::mouseClick(order, Qt::LeftButton, {}, order->segmentRect(0).center());
    EXPECT_EQ(listedNames().front(), "film.mkv");
    EXPECT_EQ(view.content()->subtitle(), "the heaviest files in your survey");
}

TEST_F(ClutterViewTest, ChipsFilterTheListAndAllShowsTheSum) {
    standardSurvey();
    ClutterView& view = show();
    std::vector<std::string> labels;
    for (tolm::ui::FilterChip* c : view.content()->chips()) labels.push_back(c->text().toStdString());
    // Audio counted 0 bytes: no chip; the others by their survey-wide totals.
    EXPECT_EQ(labels, (std::vector<std::string>{"All", "Video", "Disk images", "Documents", "Other"}));
    // "All" shows 16000, the sum of the five listed sizes (5000+4000+3000+3000+1000), not the
    // 17700 of the type totals.
    EXPECT_EQ(chip("All")->amount(), 16000);
    EXPECT_EQ(chip("All")->amountText().toStdString(), "16 KB");
    EXPECT_EQ(chip("Documents")->amount(), 3500);  // all documents, not just the listed one
    EXPECT_TRUE(chip("All")->isSelected());

    // The Video chip keeps film and clip in size order and takes over the selection from "All".
    QTest::mouseClick(chip("Video"), Qt::LeftButton);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"film.mkv", "clip.mp4"}));
    EXPECT_TRUE(chip("Video")->isSelected());
    EXPECT_FALSE(chip("All")->isSelected());

    QTest::mouseClick(chip("All"), Qt::LeftButton);
    EXPECT_EQ(listedNames().size(), 5u);
}

// Row 1 in size order is disk.iso.
TEST_F(ClutterViewTest, MoveToTrashMovesTheFileAndDropsItsRow) {
    standardSurvey();
    ClutterView& view = show();
    const std::string path = m_tree.path("Downloads/disk.iso");
    // Read before the move, because the chip is expected to disappear afterwards.
    const qint64 typeTotal = chip("Disk images")->amount();

    chooseFromRowMenu(1, "Move to Trash");
    waitForMoves();

    EXPECT_FALSE(exists(path));
    // The home Trash layout: the file goes under files/, and a matching .trashinfo record goes
    // under info/.
    EXPECT_TRUE(exists(engine::homeTrashFolder() + "/files/disk.iso"));
    EXPECT_TRUE(exists(engine::homeTrashFolder() + "/info/disk.iso.trashinfo"));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"film.mkv", "clip.mp4", "report.pdf", "<b>bold<i>"}));
    EXPECT_EQ(m_app->insights().topFiles.size(), 4u);
    // 16000 minus disk.iso's 4000 gives 12000.
    EXPECT_EQ(chip("All")->amount(), 12000);
    // The file was the only disk image: its type leaves the totals, and its chip goes.
    EXPECT_EQ(typeTotal, 4000);
    EXPECT_EQ(chip("Disk images"), nullptr);
    EXPECT_TRUE(view.content()->notice().isEmpty());
}

TEST_F(ClutterViewTest, AFailedMoveKeepsTheRowAndSaysSo) {
    standardSurvey();
    ClutterView& view = show();
    const std::string path = m_tree.path("Docs/report.pdf");
    // The file is deleted behind the survey's back, so the real move of row 3 fails.
    ASSERT_EQ(::unlink(path.c_str()), 0);  // gone since the survey

    chooseFromRowMenu(3, "Move to Trash");
    waitForMoves();

    // A failed move leaves both the row and the model's list of five in place.
    EXPECT_EQ(listedNames().size(), 5u);
    EXPECT_EQ(m_app->insights().topFiles.size(), 5u);
    const QString notice = view.content()->notice();
    EXPECT_TRUE(notice.startsWith("Couldn't move ")) << notice.toStdString();
    EXPECT_TRUE(notice.contains("report.pdf")) << notice.toStdString();
    EXPECT_TRUE(view.content()->noticeVisible());
}

TEST_F(ClutterViewTest, TheMoveGoesThroughTheModelsBackend) {
    standardSurvey();
    show();
    chooseFromRowMenu(0, "Move to Trash");
    waitForMoves();
    // Exactly one path reached the backend, and none of the calls were made on the window thread.
    EXPECT_EQ(moved(), std::vector<std::string>{m_tree.path("Movies/film.mkv")});
    EXPECT_EQ(m_onWindowThread, 0);
}

TEST_F(ClutterViewTest, AFileInTheTrashIsNotOfferedForTheTrash) {
    const std::string trashed = engine::homeTrashFolder() + "/files/old.iso";
    // The first file lies inside the home Trash's files folder; it has no entry on disk and no
    // identity.
    finishSurvey({{trashed, 9000, m_now, FileType::diskImage}, file("new.iso", 8000, 1, FileType::diskImage)},
                 {{FileType::diskImage, {17000, 2}}});
    ClutterView& view = show();
    const auto entries = [&](int row) {
        QStringList texts;
        QMenu* menu = view.content()->openRowMenu(row, view.mapToGlobal(QPoint(10, 10)));
        // The lambda returns an empty list when no menu opens for the row.
        if (!menu) return texts;
        for (QAction* action : menu->actions()) texts << action->text();
        menu->close();
        return texts;
    };
    // A file already in the Trash gets only "Show in Folder", and merely opening menus moves
    // nothing.
    EXPECT_EQ(entries(0), QStringList{"Show in Folder"});
    EXPECT_EQ(entries(1), (QStringList{"Show in Folder", "Move to Trash"}));
    EXPECT_TRUE(moved().empty());
}

// The move runs off the window's thread: until its outcome the row stays,
// drawn busy, and its "Move to Trash" is disabled; another file can go
// meanwhile. The rows leave only when the outcome says they moved.
TEST_F(ClutterViewTest, WhileAFileMovesItsRowIsBusyAndCannotBeMovedAgain) {
    standardSurvey();
    ClutterView& view = show();
    LargeFileList* list = view.content()->list();
    const std::string disk = m_tree.path("Downloads/disk.iso");
    const QString allBefore = chip("All")->amountText();
    // Held before the move starts, so the worker parks once it reaches the backend.
    hold(true);
    chooseFromRowMenu(1, "Move to Trash");
    // The second condition ends the wait early if the backend was called on the window thread, so
    // that mistake fails at the next ASSERT instead of timing out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting() == 1 || m_onWindowThread > 0; }, 30000));
    ASSERT_EQ(m_onWindowThread, 0);

    EXPECT_TRUE(view.content()->isBusy(disk));
    EXPECT_TRUE(list->rowBusy(1));
    EXPECT_FALSE(list->rowBusy(0));
    EXPECT_EQ(list->rowTexts(1).name.toStdString(), "disk.iso");
    // While busy, the row's size column says "Moving…" and the "All" amount stays as it was.
    EXPECT_EQ(list->rowTexts(1).size, QString::fromUtf8("Moving…"));
    EXPECT_EQ(listedNames().size(), 5u);
    EXPECT_EQ(chip("All")->amountText(), allBefore);
    EXPECT_TRUE(exists(disk));
    // Each call opens and closes a fresh menu for the row, so the enabled state is read as it
    // stands now.
    const auto trashEntry = [&](int row) -> QAction* {
        QMenu* menu = view.content()->openRowMenu(row, view.mapToGlobal(QPoint(10, 10)));
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == "Move to Trash") found = action;
        }
        menu->close();
        return found;
    };
    ASSERT_NE(trashEntry(1), nullptr);
    EXPECT_FALSE(trashEntry(1)->isEnabled());
    EXPECT_TRUE(trashEntry(0)->isEnabled());
    // The row's own file is handed to the view again; the later count of two moves shows this
    // started nothing.
    view.trashFile(list->files()[1]);       // asked again: nothing starts
    chooseFromRowMenu(0, "Move to Trash");  // another file may go meanwhile
    // Two parked workers means row 0's file is on its way as well, alongside disk.iso.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting() == 2; }, 30000));
    EXPECT_TRUE(list->rowBusy(0));
    // Screenshots are taken in both palettes while both moves are parked.
    for (const bool dark : {true, false}) {
        ui::applyTheme(&view, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        EXPECT_FALSE(
            tolm::test::saveScreenshot(&view, dark ? "clutter-moving-dark" : "clutter-moving-light").isEmpty());
    }

    hold(false);
    waitForMoves();
    EXPECT_EQ(moved().size(), 2u);
    // Once both moves are let go, both rows leave and clip.mp4 becomes the first row.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"clip.mp4", "report.pdf", "<b>bold<i>"}));
    EXPECT_FALSE(list->rowBusy(0));
    EXPECT_FALSE(exists(disk));
    EXPECT_TRUE(view.content()->notice().isEmpty());
    for (const bool dark : {true, false}) {
        ui::applyTheme(&view, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        EXPECT_FALSE(tolm::test::saveScreenshot(&view, dark ? "clutter-moved-dark" : "clutter-moved-light").isEmpty());
    }
}

// A menu opened before its file set off still offers "Move to Trash";
// choosing it once the file is on its way starts nothing more.
TEST_F(ClutterViewTest, AMoveChosenFromAMenuOpenedBeforeTheFileSetOffStartsNothing) {
    standardSurvey();
    ClutterView& view = show();
    LargeFileList* list = view.content()->list();
    const std::string disk = m_tree.path("Downloads/disk.iso");
    // The menu is opened while the file is idle, so its "Move to Trash" is built enabled.
    QMenu* menu = view.content()->openRowMenu(1, view.mapToGlobal(QPoint(10, 10)));
    ASSERT_NE(menu, nullptr);
    QAction* trash = menu->actions().back();
    ASSERT_EQ(trash->text(), QStringLiteral("Move to Trash"));
    ASSERT_TRUE(trash->isEnabled());
    hold(true);
    // Starts the move directly; the stale menu's action is triggered only after the file is
    // already busy.
    view.trashFile(list->files()[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting() == 1; }, 30000));
    EXPECT_TRUE(list->rowBusy(1));

    trash->trigger();
    menu->close();
    hold(false);
    waitForMoves();
    // Exactly one move of disk.iso, which shows that the stale action started nothing.
    EXPECT_EQ(moved(), std::vector<std::string>{disk});
    EXPECT_FALSE(exists(disk));
}

// A row another removal holds says how it goes: "Moving…" while it goes to
// the Trash, "Deleting…" while a removal (Reclaim's, for good) deletes it or
// the folder holding it.
TEST_F(ClutterViewTest, ABusyRowSaysWhetherItIsMovedOrDeleted) {
    standardSurvey();
    ClutterView& view = show();
    LargeFileList* list = view.content()->list();
    // Claims go straight into the model's removal register, with no backend call, to mark paths as
    // held by another removal.
    model::RemovalRegister& removals = AppModelTestAccess::removals(*m_app);
    const struct {
        model::RemovalMode mode;
        const char* held;  // under the tree
        const char* says;
    } cases[] = {
        {model::RemovalMode::trash, "Downloads/disk.iso", "Moving…"},
        {model::RemovalMode::permanent, "Downloads/disk.iso", "Deleting…"},
        {model::RemovalMode::permanent, "Downloads", "Deleting…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says + std::string(" ") + c.held);
        // Claiming the parent folder "Downloads" also makes row 1 busy, because disk.iso lies
        // inside it.
        const auto ticket = removals.claim({engine::ListedItem{m_tree.path(c.held), {}}}, c.mode).ticket;
        EXPECT_TRUE(list->rowBusy(1));
        EXPECT_EQ(list->rowTexts(1).size, QString::fromUtf8(c.says));
        // Row 0 is untouched and keeps its formatted size.
        EXPECT_EQ(list->rowTexts(0).size, model::formatBytes(5000));
        removals.release(ticket);
        EXPECT_FALSE(list->rowBusy(1));
    }
}

// Leaving the screen while a file moves and coming back: the fresh view shows
// the row busy too, and it leaves once the model has the outcome.
TEST_F(ClutterViewTest, AViewMadeWhileAFileMovesShowsItBusy) {
    standardSurvey();
    const std::string disk = m_tree.path("Downloads/disk.iso");
    hold(true);
    // The first view starts the move of topFiles[1], which is disk.iso.
    show().trashFile(m_app->insights().topFiles[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting() == 1; }, 30000));
    EXPECT_TRUE(m_app->isBeingRemoved(disk));

    // The second show() destroys the first view, so only the model still knows that the move is
    // running.
    ClutterView& fresh = show();  // the earlier view is gone with its callback
    EXPECT_TRUE(fresh.content()->isBusy(disk));
    EXPECT_TRUE(fresh.content()->list()->rowBusy(1));

    hold(false);
    waitForMoves();
    // The model clears its busy mark once the outcome is in, and the fresh view then drops the
    // row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->isBeingRemoved(disk); }, 30000));
    EXPECT_FALSE(fresh.content()->isBusy(disk));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"film.mkv", "clip.mp4", "report.pdf", "<b>bold<i>"}));
}

// A file replaced by another under the same name after the survey listed it:
// the real engine refuses it with the reason, the row stays, nothing moves.
TEST_F(ClutterViewTest, AFileSwappedSinceTheSurveyIsRefusedAndNothingMoves) {
    standardSurvey();
    ClutterView& view = show();
    const std::string report = m_tree.path("Docs/report.pdf");
    // The listed file is kept under another name, and a new 2-byte file takes its path, so the
    // recorded identity no longer matches.
    std::filesystem::rename(report, m_tree.path("Docs/report-kept.pdf"));
    m_tree.file("Docs/report.pdf", 2);

    chooseFromRowMenu(3, "Move to Trash");
    waitForMoves();

    // The engine's refusal reaches the notice line with the full path and the reason.
    EXPECT_EQ(view.content()->notice().toStdString(),
              report + " was not moved to the Trash: it has changed since it was listed.");
    EXPECT_TRUE(exists(report));
    EXPECT_TRUE(exists(m_tree.path("Docs/report-kept.pdf")));
    EXPECT_FALSE(exists(engine::homeTrashFolder() + "/files/report.pdf"));
    EXPECT_EQ(listedNames().size(), 5u);
    EXPECT_EQ(m_app->insights().topFiles.size(), 5u);
}

TEST_F(ClutterViewTest, ShowInFolderAsksTheFileManagerForThatFile) {
    standardSurvey();
    show();
    chooseFromRowMenu(2, "Show in Folder");
    // The revealer records each path it is asked to show, and the list stays as it was.
    EXPECT_EQ(m_revealer.revealed, std::vector<std::string>{m_tree.path("Movies/clip.mp4")});
    EXPECT_EQ(listedNames().size(), 5u);
}

TEST_F(ClutterViewTest, ShowInFolderWithNoFileManagerSaysSoInTheNoticeLine) {
    standardSurvey();
    ClutterView& view = show();
    // The recording revealer is set to report that no file manager answered.
    m_revealer.noFileManager = true;
    chooseFromRowMenu(2, "Show in Folder");
    const std::string clip = m_tree.path("Movies/clip.mp4");
    EXPECT_EQ(m_revealer.revealed, std::vector<std::string>{clip});
    // Polled, so the notice has time to appear even if it arrives after the click returns.
    QTRY_VERIFY(view.content()->noticeVisible());
    EXPECT_EQ(view.content()->notice().toStdString(),
              "Couldn't show " + clip + " in its folder: no file manager answered.");
    EXPECT_EQ(listedNames().size(), 5u);
    // Screenshots go to a screenshots folder beside the test executable, created if missing.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (const bool dark : {true, false}) {
        ui::applyTheme(&view, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        EXPECT_TRUE(view.grab().save(
            folder + (dark ? "/clutter-show-in-folder-failed-dark.png" : "/clutter-show-in-folder-failed-light.png")));
    }

    // The line spoke of the list as it was: the other order clears it.
    tolm::ui::SegmentedControl* order = view.content()->orderPicker();
    // Changing the order clears the notice line as well as hiding it.
    QTest::mouseClick(order, Qt::LeftButton, {}, order->segmentRect(1).center());
    EXPECT_FALSE(view.content()->noticeVisible());
    EXPECT_TRUE(view.content()->notice().isEmpty());
    for (const bool dark : {true, false}) {
        ui::applyTheme(&view, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        tolm::test::settle();  // the longer subtitle's layout
        EXPECT_TRUE(view.grab().save(folder + (dark ? "/clutter-oldest-dark.png" : "/clutter-oldest-light.png")));
    }
}

TEST_F(ClutterViewTest, ASurveyWithNoLargeFilesShowsNothingHeavy) {
    // No large files, even though the survey counted some bytes, gives the "Nothing heavy" empty
    // state.
    finishSurvey({}, {{FileType::document, {100, 1}}});
    ClutterView& view = show();
    EXPECT_TRUE(view.content()->showsEmptyState());
    EXPECT_EQ(view.content()->emptyState()->title().toStdString(), "Nothing heavy");
    EXPECT_EQ(view.content()->emptyState()->description().toStdString(), "No large files turned up in this survey.");
    EXPECT_TRUE(view.content()->emptyState()->isVisible());
}

TEST_F(ClutterViewTest, TrashingTheLastFileTurnsToNothingHeavyAndAFilterOnlyEmptiesTheList) {
    finishSurvey({file("a.mov", 900, 1, FileType::video), file("b.zip", 800, 1, FileType::archive)},
                 {{FileType::video, {900, 1}}, {FileType::archive, {800, 1}}});
    ClutterView& view = show();
    // Only b.zip is listed under Archives, so row 0 is b.zip.
    QTest::mouseClick(chip("Archives"), Qt::LeftButton);
    chooseFromRowMenu(0, "Move to Trash");
    waitForMoves();
    // The filtered list is empty, but the survey still holds a.mov, so the empty state stays
    // hidden and the Archives chip stays selected.
    EXPECT_TRUE(listedNames().empty());
    EXPECT_FALSE(view.content()->showsEmptyState());
    EXPECT_TRUE(chip("Archives")->isSelected());

    QTest::mouseClick(chip("All"), Qt::LeftButton);
    // With "All" selected, row 0 is a.mov, the last file; trashing it brings up the empty state.
    chooseFromRowMenu(0, "Move to Trash");
    waitForMoves();
    EXPECT_TRUE(view.content()->showsEmptyState());
}

TEST_F(ClutterViewTest, FilterAndOrderOutliveANewSurvey) {
    standardSurvey();
    ClutterView& view = show();
    QTest::mouseClick(chip("Video"), Qt::LeftButton);
    view.content()->setSortByAge(true);
    // A new scan and cleared insights come in between, and then the same survey finishes again.
    AppModelTestAccess::setScanPhase(*m_app, Phase::scanning);
    AppModelTestAccess::setInsights(*m_app, {});
    standardSurvey();
    EXPECT_EQ(view.content()->typeFilter(), FileType::video);
    EXPECT_TRUE(view.content()->sortByAge());
    // Still video only, oldest first: clip.mp4 (400 days) before film.mkv (10 days).
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"clip.mp4", "film.mkv"}));
}

TEST_F(ClutterViewTest, AFreshViewStartsUnfilteredByLargest) {
    standardSurvey();
    {
        // A view that is built, never shown, and destroyed with its choices still set.
        ClutterView first(*m_app, m_revealer);
        first.content()->setTypeFilter(FileType::video);
        first.content()->setSortByAge(true);
    }
    ClutterView& view = show();
    EXPECT_EQ(view.content()->typeFilter(), std::nullopt);
    EXPECT_FALSE(view.content()->sortByAge());
}

TEST_F(ClutterViewTest, TheFrameFollowsTheSurveyPhase) {
    // The real scan is pointed at the temporary tree, so it finishes quickly.
    m_app->settings().setScanRoots({m_tree.path()});
    ClutterView& view = show();
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::idle);

    // The hero's scan button starts the scan, and the frame moves from idle to scanning and, once
    // the scan finishes, to results.
    QTest::mouseClick(view.scaffold()->hero()->scanButton(), Qt::LeftButton);
    EXPECT_EQ(m_app->scanPhase(), Phase::scanning);
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::scanning);
    EXPECT_EQ(view.scaffold()->scanningFace()->shownDetail(), tolm::model::progressText(*m_app));

    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished; }, 20000));
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::results);
    EXPECT_TRUE(view.content()->isVisible());
}

// A survey of the tree named by TOLM_CLUTTER_TREE (the bench kit's small
// tree), grabbed in both palettes into the working folder.
TEST_F(ClutterViewTest, ScreenshotAfterASurvey) {
    // Skips unless the variable names a non-empty path.
    const char* tree = std::getenv("TOLM_CLUTTER_TREE");
    if (tree == nullptr || *tree == '\0') GTEST_SKIP() << "TOLM_CLUTTER_TREE is not set";
    // This model uses its default backend rather than the fixture's, so the survey is real.
    auto app = std::make_unique<model::AppModel>();
    app->settings().setScanRoots({tree});
    app->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->scanPhase() == Phase::finished; }, 120000));
    for (const bool dark : {true, false}) {
        // One window per palette; the layout and view are parented to it and go with it at the end
        // of each iteration.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new ClutterView(*app, m_revealer, &window);
        layout->addWidget(view);
        ui::applyTheme(&window, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        window.resize(960, 680);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        tolm::test::settle();
        const QString file = QDir::current().absoluteFilePath(
            QStringLiteral("clutter-%1.png").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
        ASSERT_TRUE(window.grab().save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}

}  // namespace
}  // namespace tolm::screens
