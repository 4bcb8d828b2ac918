// Journeys through the Lens screen, offscreen: drilling, ticking, the
// explanation sheet, and "Review and Remove" into the temporary Trash.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/reclaim/PathNote.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/FormatBytes.h"
#include "model/ModuleModels.h"
#include "screens/ContrastAudit.h"
#include "screens/survey/ExplanationSheet.h"
#include "screens/survey/LensListModel.h"
#include "screens/survey/LensRowDelegate.h"
#include "screens/survey/MapView.h"
#include "support/Gate.h"
#include "support/ModelTestAccess.h"
#include "support/Screenshot.h"
#include "support/TempHome.h"
#include "support/TempTree.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/BubbleChart.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/PlainButton.h"

using tolm::model::AppModelTestAccess;

using namespace tolm::screens;
using tolm::engine::FSNode;
using tolm::model::AppModel;

namespace {

// Builds one child node under parent and sets its size by hand. Nothing sums the sizes, so each
// test writes a parent's size itself. In the first test, /data is given 70, which is what small
// 10, nothing 0, large 50 and mid 10 add up to.
NodePtr add(const NodePtr& parent, std::string name, std::int64_t size) {
    auto node = FSNode::addChild(parent, std::move(name), {});
    node->size = size;
    return node;
}

// Returns the rows the Lens lists, in row order, as their display names. This is what the tests
// compare with an expected order, so a change in sorting or filtering shows up here.
QStringList listedNames(const MapView& view) {
    QStringList names;
    for (const auto& node : view.listModel()->items()) names << displayText(node->name);
    return names;
}

// Clicks a row of the list at the point that `where` picks inside the row's rectangle. The same
// helper can drill (middle), tick (tickBox) or open the explanation sheet (infoButton). The click
// goes to the viewport, which receives a list view's mouse events.
void clickRow(MapView& view, int row, QPoint (*where)(const QRect&)) {
    QListView* list = view.listView();
    const QRect rect = list->visualRect(view.listModel()->index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where(rect));
}

// Aims at the row's centre, away from the tick box and the info button, so the click means "open
// this row".
QPoint middle(const QRect& r) { return r.center(); }

// Both points come from the delegate's own geometry, so the clicks land where the delegate paints
// the box and the button.
QPoint tickBox(const QRect& r) { return LensRowDelegate::checkRect(r).center(); }
QPoint infoButton(const QRect& r) { return LensRowDelegate::infoRect(r).center(); }

// Runs each test against a real AppModel whose backend is partly replaced: fixed volume figures,
// no process snapshot, and a remove step that the test can hold, count and make fail for one path.
class MapViewTest : public ::testing::Test {
protected:
    // Starts from the system backend and swaps three of its functions before the model is built.
    // The model takes the backend when it is constructed, so later changes to `backend` would not
    // reach it.
    void SetUp() override {
        auto backend = AppModel::Backend::system();
        // Returns the same fixed VolumeInfo for every path, so no test reads the real disk's
        // figures.
        backend.readVolumeInfo = [](const std::string&) {
            return std::optional<tolm::services::VolumeInfo>(
                tolm::services::VolumeInfo{500'000'000'000, 180'000'000'000, 0});
        };
        // Each removal the model asks for passes through here. It is held at the gate unless it
        // runs on the window's thread, then counted. The path in m_unmovable gets a made-up EIO
        // failure; any other path goes to the real engine. The outcome is then recorded for
        // removalDone.
        backend.remove = [this](const tolm::engine::ListedItem& listed, tolm::model::RemovalMode mode,
                                const tolm::model::RemovalRules& rules) {
            const std::string& path = listed.path;
            // On the window's thread the gate would hold the window itself.
            if (std::this_thread::get_id() == m_windowThread) {
                // A call on the window's thread is counted instead of held. The tests assert this
                // count stays zero, so a removal run on the wrong thread fails the test instead of
                // hanging it.
                ++m_onWindowThread;
            } else {
                // Worker calls block here while a test has closed the gate. Tests that never close
                // it pass straight through, as their removalDone calls show.
                m_gate.wait();
            }
            // The count is taken after the gate, so a removal still held is not counted. That is
            // why the busy test can expect zero moves before it opens the gate and two after.
            ++m_moves;
            tolm::engine::RemovalOutcome outcome;
            // Only the path equal to m_unmovable skips the engine. Every other item really goes
            // through removeItem, so the files on disk move or stay.
            if (m_unmovable != path) {
                outcome = tolm::engine::removeItem(listed, mode, rules);
            } else {
                // The fake failure carries EIO and a message that the tests compare word for word
                // with the view's message line.
                outcome.path = path;
                outcome.error = EIO;
                outcome.message = "Couldn't move " + path + " to the Trash: Input/output error";
            }
            // Outcomes are written on the removal's thread and read by removalDone on the window's
            // thread, so both sides take this mutex.
            const std::lock_guard lock(m_outcomesMutex);
            m_outcomes.push_back(outcome);
            return outcome;
        };
        // The clean-ups look at no real process.
        backend.takeSnapshot = [] { return tolm::engine::ProcessSnapshot(); };
        // The model keeps the substituted backend for the whole test.
        m_app = std::make_unique<AppModel>(backend);
        // 1100 by 680 is also the first of the two sizes the bubble-words test tries. The view is
        // sized to the window in show().
        m_window.resize(1100, 680);
        // Every test starts in the dark palette. The light screenshots re-apply the theme
        // afterwards.
        tolm::ui::applyTheme(&m_window, tolm::ui::TolmTheme::dark());
    }
    // A held removal finishes before the model waits for it.
    void TearDown() override { m_gate.open(); }

    // Creates the Lens as a child of m_window, so the window owns and deletes it. m_view is
    // therefore a plain pointer. The view reads the model's tree when it is built; tests that call
    // finish later rely on it following the model's changes.
    MapView& show() {
        m_view = new MapView(*m_app, &m_window);
        m_view->resize(m_window.size());
        m_window.show();
        return *m_view;
    }

    // Installs a hand-built tree and marks the scan finished without scanning anything. This lets
    // tests choose exact sizes.
    void finish(const NodePtr& root) {
        AppModelTestAccess::setRoot(*m_app, root);
        AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    }

    // Runs a real scan of the folder and pumps the event loop until the phase is finished, for at
    // most 30 seconds. Otherwise the test fails there.
    void survey(const std::string& folder) {
        m_app->settings().setScanRoots({folder});
        m_app->startScan();
        QTRY_COMPARE_WITH_TIMEOUT(m_app->scanPhase(), AppModel::ScanPhase::finished, 30000);
    }

    // The paths of a removal's outcomes, by what became of them.
    struct Sorted {
        // Paths by outcome: moved for removed items, refused for the engine's refusals, failed for
        // everything else, including the fake EIO.
        std::vector<std::string> moved, failed, refused;
    };
    // What the engine made of each item the removal the view started asked
    // it for, once the view has the outcome back.
    Sorted removalDone() {
        // Waits until the view has the outcome back, at most 30 seconds. Only then is m_outcomes
        // complete for that removal.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_view->removing(); }, 30000));
        Sorted sorted;
        const std::lock_guard lock(m_outcomesMutex);
        // std::exchange empties the list while reading it, so the next call sees only later
        // removals. An outcome that is neither removed nor refused counts as failed.
        for (const tolm::engine::RemovalOutcome& outcome : std::exchange(m_outcomes, {})) {
            (outcome.removed()                                                 ? sorted.moved
             : outcome.result == tolm::engine::RemovalOutcome::Result::refused ? sorted.refused
                                                                               : sorted.failed)
                .push_back(outcome.path);
        }
        return sorted;
    }

    // Holds the removals of the test's backend until the test lets them go.
    tolm::test::Gate m_gate{true};
    // Fixed when the fixture is constructed on the test's own thread, which is the thread that
    // runs the window and its event loop.
    const std::thread::id m_windowThread = std::this_thread::get_id();
    std::atomic<int> m_onWindowThread = 0;  // removals the backend was asked for on the window's thread
    // Declared before m_window, so m_window and its MapView child are destroyed first. The view
    // never outlives the model it holds a reference to.
    std::unique_ptr<AppModel> m_app;
    QWidget m_window;
    MapView* m_view = nullptr;
    // The one path whose removal the backend reports as an EIO failure, without touching the disk.
    std::string m_unmovable;
    std::atomic<int> m_moves = 0;
    std::mutex m_outcomesMutex;
    std::vector<tolm::engine::RemovalOutcome> m_outcomes;  // what the backend's removals gave, in order
};

}  // namespace

// The zero-byte "nothing" is left out of the list and the chart, but it still counts in the folder
// line: 4 folders against 3 rows. small and mid are both 10; the expected order keeps small first.
TEST_F(MapViewTest, FirstLevelListsSubfoldersLargestFirstWithoutEmptyOnes) {
    auto root = std::make_shared<FSNode>();
    auto data = add(root, "/data", 70);
    add(data, "small", 10);
    add(data, "nothing", 0);
    add(add(data, "large", 50), "inner", 50);
    add(data, "mid", 10);
    finish(root);
    MapView& view = show();
    EXPECT_FALSE(view.showsEmptyState());
    EXPECT_EQ(listedNames(view), (QStringList{"large", "small", "mid"}));
    EXPECT_EQ(view.titleText(), "data");
    // The folder line ends with how many subfolders the current folder holds, empty ones included.
    EXPECT_TRUE(view.folderLine().endsWith(" · 4 folders"));
    EXPECT_EQ(view.chart()->slices().size(), 3);
    // The first slice is "large", which has a subfolder, so its bubble can be drilled into.
    EXPECT_TRUE(view.chart()->slices()[0].drillable);
    EXPECT_EQ(view.selectionText(), "No items selected");
    // With nothing ticked the review button stays off.
    EXPECT_FALSE(view.reviewButton()->isEnabled());
}

// A finished scan with no tree shows the empty state instead of a map.
TEST_F(MapViewTest, NoTreeShowsNothingToMap) {
    AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    EXPECT_TRUE(show().showsEmptyState());
}

TEST_F(MapViewTest, AFolderWithNoSubfolderToMapSaysSo) {
    // Only files in the scan root: nothing to list or map, but the folder and
    // the way back stay.
    tolm::test::TempTree files;
    files.file("a.bin", 64 * 1024);
    files.file("b.bin", 8 * 1024);
    survey(files.path());
    MapView& view = show();
    EXPECT_FALSE(view.showsEmptyState());
    EXPECT_TRUE(view.showsEmptyMap());
    EXPECT_TRUE(view.chart()->isHidden());
    EXPECT_TRUE(listedNames(view).isEmpty());
    // The line still gives the scanned folder's size, taken from the node the Lens maps, and
    // counts 0 folders.
    EXPECT_EQ(view.folderLine(), tolm::model::formatBytes(lensMapRoot(m_app->root())->size) + " · 0 folders");

    // Subfolders that all hold nothing: nothing to map either.
    auto root = std::make_shared<FSNode>();
    // The new tree is installed while the view is showing. The next check expects the view to have
    // picked it up at once.
    auto data = add(root, "/data", 10);
    auto hollow = add(data, "hollow", 10);
    add(hollow, "empty1", 0);
    add(hollow, "empty2", 0);
    finish(root);
    EXPECT_FALSE(view.showsEmptyMap());
    // hollow's two children measure 0, so opening it leaves nothing to map. Back is still enabled
    // to leave it.
    view.drillInto(hollow);
    EXPECT_TRUE(view.showsEmptyMap());
    EXPECT_TRUE(view.backButton()->isEnabled());
    view.goBack();
    EXPECT_FALSE(view.showsEmptyMap());
    // Going back brings the chart back with the nonzero top level.
    EXPECT_FALSE(view.chart()->isHidden());
}

// Projects2 holds a 64 KB file and two folders that measure 0 bytes, one of them with a subfolder.
// other holds a file two levels down.
TEST_F(MapViewTest, AFolderWhoseSubfoldersAllMeasureNothingOpensOntoThem) {
    tolm::test::TempTree tree;
    tree.file("Projects2/notes.bin", 64 * 1024);
    tree.dir("Projects2/empty");
    tree.dir("Projects2/hollow/deeper");
    tree.file("other/deep/o.bin", 16 * 1024);
    survey(tree.path());
    MapView& view = show();
    ASSERT_EQ(listedNames(view), (QStringList{"Projects2", "other"}));
    // Projects2 counts as having children even though those children measure nothing.
    EXPECT_TRUE(view.listModel()->index(0).data(LensListModel::hasChildrenRole).toBool());
    const tolm::ui::BubbleSlice projects = view.chart()->slices()[0];
    EXPECT_TRUE(projects.drillable);

    // Its bubble opens it rather than ticking it.
    view.handleBubbleTap(projects);
    EXPECT_EQ(view.titleText(), "Projects2");
    EXPECT_TRUE(view.state().selected().empty());
    // Its subfolders are listed; the map says why it draws none of them.
    EXPECT_EQ(listedNames(view), (QStringList{"empty", "hollow"}));
    EXPECT_TRUE(view.showsEmptyMap());
    EXPECT_TRUE(view.chart()->isHidden());
    // The description counts the listed folders; the singular wording is checked below when hollow
    // is opened.
    EXPECT_EQ(view.emptyMapDescription(), "The 2 folders on the left measure 0 bytes.");
    EXPECT_EQ(view.listModel()->index(0).data(LensListModel::nodeSizeRole).toLongLong(), 0);
    // empty has no subfolder, but hollow has "deeper", so only the second row can open.
    EXPECT_FALSE(view.listModel()->index(0).data(LensListModel::hasChildrenRole).toBool());
    EXPECT_TRUE(view.listModel()->index(1).data(LensListModel::hasChildrenRole).toBool());
    // Both palettes are captured for the zero-byte folders state.
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-zero-byte-folders-dark").isEmpty());
    tolm::ui::applyTheme(&m_window, tolm::ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-zero-byte-folders-light").isEmpty());

    // A row of them ticks like any other and opens when it has subfolders.
    clickRow(view, 0, tickBox);
    // A 0-byte folder can be ticked like any other.
    EXPECT_TRUE(view.state().isSelected(tree.path("Projects2/empty")));
    clickRow(view, 1, middle);
    EXPECT_EQ(view.titleText(), "hollow");
    EXPECT_EQ(view.emptyMapDescription(), "The folder on the left measures 0 bytes.");
    // Two steps back: from hollow to Projects2, then to the top level, where there is no empty-map
    // description.
    view.goBack();
    view.goBack();
    EXPECT_FALSE(view.showsEmptyMap());
    EXPECT_EQ(view.emptyMapDescription(), "");
    // Clicking the middle of the row, not only tapping its bubble, opens Projects2.
    clickRow(view, 0, middle);  // the row opens it too
    EXPECT_EQ(view.titleText(), "Projects2");
}

// Ticks of a folder, of siblings whose names extend its name, and of a
// subfolder inside it: the footer, the question and the moves count the
// subfolder once, with its folder, and nothing fails.
TEST_F(MapViewTest, ASubfolderOfATickedFolderGoesWithItBesideLookalikeSiblings) {
    tolm::test::TempTree tree;
    tree.file("alpha/sub/s.bin", 256 * 1024);
    tree.file("alpha/a.bin", 64 * 1024);
    const QStringList siblings = {"alpha x", "alpha-old", "alpha.bak", "alpha2", "beta"};
    for (const QString& name : siblings) tree.file(name.toStdString() + "/f.bin", 32 * 1024);
    survey(tree.path());
    MapView& view = show();
    const NodePtr alpha = findNodeByPath(m_app->root(), tree.path("alpha"));
    const NodePtr sub = findNodeByPath(m_app->root(), tree.path("alpha/sub"));
    ASSERT_TRUE(alpha && sub);
    // Selecting all at the top level ticks alpha and the five siblings, 6 items. Ticking sub after
    // drilling makes 7.
    view.selectAllAction()->trigger();  // alpha and every sibling
    view.drillInto(alpha);
    // Inside alpha the only folder row is sub, since a.bin is a file, so row 0 is sub.
    clickRow(view, 0, tickBox);
    ASSERT_TRUE(view.state().isSelected(sub->path()));
    ASSERT_EQ(view.state().selected().size(), 7u);

    // Everything at the top is ticked, so the total is the scan root's own.
    const qint64 all = lensMapRoot(m_app->root())->size - lensMapRoot(m_app->root())->ownFileBytes;
    EXPECT_EQ(view.state().selectedBytes(), all);
    EXPECT_EQ(view.selectionText(), "7 selected · " + tolm::model::formatBytes(all));
    view.reviewAndRemove();
    tolm::ui::ConfirmationSheet* sheet = view.reviewDialog();
    ASSERT_NE(sheet, nullptr);
    // The question counts 6 folders: sub goes with alpha and is not named on its own.
    EXPECT_EQ(sheet->windowTitle(), "Move 6 folders (" + tolm::model::formatBytes(all) + ") to the Trash?");
    EXPECT_FALSE(sheet->text().contains(QString::fromStdString(sub->path())));
    sheet->confirmButton()->click();
    removalDone();

    EXPECT_EQ(view.messageText(), "");
    // The backend is asked 6 times, once for alpha and once for each sibling, never for sub.
    EXPECT_EQ(m_moves.load(), 6);
    EXPECT_TRUE(view.state().selected().empty());
    EXPECT_FALSE(std::filesystem::exists(tree.path("alpha")));
    for (const QString& name : siblings) EXPECT_FALSE(std::filesystem::exists(tree.path(name.toStdString())));
}

// big holds a 512 KB file and one 8 KB subfolder, so inside big the map has a single bubble.
TEST_F(MapViewTest, RemovingTheLastSubfolderLeavesNothingToMap) {
    tolm::test::TempTree tree;
    tree.file("big/file.bin", 512 * 1024);
    tree.file("big/small/s.bin", 8 * 1024);
    tree.file("other/o.bin", 16 * 1024);
    survey(tree.path());
    MapView& view = show();
    view.drillInto(findNodeByPath(m_app->root(), tree.path("big")));
    ASSERT_EQ(view.chart()->slices().size(), 1);  // the one small subfolder
    EXPECT_FALSE(view.showsEmptyMap());

    // The test ticks directly and calls removeSelected, skipping the review sheet.
    view.toggleSelection(findNodeByPath(m_app->root(), tree.path("big/small")), true);
    view.removeSelected();
    EXPECT_EQ(removalDone().moved.size(), 1u);
    // Once small is gone, big is still shown but has no subfolder left to map.
    EXPECT_TRUE(view.showsEmptyMap());
    EXPECT_TRUE(view.chart()->isHidden());  // the fresh chart too
    EXPECT_EQ(view.titleText(), "big");
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-nothing-to-map-dark").isEmpty());
    tolm::ui::applyTheme(&m_window, tolm::ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-nothing-to-map-light").isEmpty());

    // A real click on Back returns to the top level, where big and other are still listed.
    QTest::mouseClick(view.backButton(), Qt::LeftButton);
    EXPECT_FALSE(view.showsEmptyMap());
    EXPECT_EQ(listedNames(view), (QStringList{"big", "other"}));
}

// Seventeen children sized 1000 down to 984. The chart draws the sixteen largest, f0 to f15, and
// one "Other" bubble holding f16, whose 1000 - 16 = 984 bytes are its total.
TEST_F(MapViewTest, SeventeenChildrenGiveSixteenBubblesAndOther) {
    auto root = std::make_shared<FSNode>();
    auto data = add(root, "/data", 0);
    for (int i = 0; i < 17; ++i) add(data, "f" + std::to_string(i), 1000 - i);
    finish(root);
    MapView& view = show();
    const auto slices = view.chart()->slices();
    ASSERT_EQ(slices.size(), 17);
    EXPECT_EQ(slices.back().id, "__other__");
    EXPECT_EQ(slices.back().label, "Other (1)");
    EXPECT_EQ(slices.back().bytes, 1000 - 16);
    // The Other bubble stands for more than one item in general, so tapping it neither ticks nor
    // opens anything.
    view.handleBubbleTap(slices.back());  // does nothing
    EXPECT_TRUE(view.state().selected().empty());
    EXPECT_TRUE(view.state().stack().empty());

    // Select all reaches the child folded into Other as well: 17 ticks. The menu button shows the
    // count.
    view.selectAllAction()->trigger();
    EXPECT_EQ(view.state().selected().size(), 17u);
    EXPECT_EQ(view.selectMenuButton()->text(), "17");
    view.selectNoneAction()->trigger();
    // With nothing ticked the button reads "None".
    EXPECT_EQ(view.selectMenuButton()->text(), "None");
}

// a (80) holds b (60, which holds c) and leaf (20). flat (20) has no children. At the top level
// nothing can be undone, so Back and Start Over start off.
TEST_F(MapViewTest, RowsDrillInBackAndStartOverWork) {
    auto root = std::make_shared<FSNode>();
    auto data = add(root, "/data", 100);
    auto a = add(data, "a", 80);
    add(add(a, "b", 60), "c", 60);
    add(a, "leaf", 20);
    add(data, "flat", 20);
    finish(root);
    MapView& view = show();
    EXPECT_FALSE(view.startOverButton()->isEnabled());
    EXPECT_FALSE(view.backButton()->isEnabled());

    // Clicking the middle of a row without subfolders neither opens nor ticks it.
    clickRow(view, 1, middle);  // "flat" has no children: nothing happens
    EXPECT_TRUE(view.state().stack().empty());
    EXPECT_TRUE(view.state().selected().empty());

    clickRow(view, 0, middle);
    EXPECT_EQ(view.titleText(), "a");
    EXPECT_EQ(listedNames(view), (QStringList{"b", "leaf"}));
    EXPECT_TRUE(view.backButton()->isEnabled());
    QString screenshot = tolm::test::saveScreenshot(&m_window, "lens-one-level-down");
    EXPECT_FALSE(screenshot.isEmpty());

    // Row 0 inside a is b, the larger child. Opening it goes two levels deep before Back returns
    // one level.
    clickRow(view, 0, middle);
    EXPECT_EQ(view.titleText(), "b");
    QTest::mouseClick(view.backButton(), Qt::LeftButton);
    EXPECT_EQ(view.titleText(), "a");
    clickRow(view, 1, tickBox);  // tick "leaf"
    EXPECT_TRUE(view.state().isSelected("/data/a/leaf"));
    // Start Over returns to the top level and clears every tick, including leaf's.
    QTest::mouseClick(view.startOverButton(), Qt::LeftButton);
    EXPECT_EQ(view.titleText(), "data");
    EXPECT_TRUE(view.state().selected().empty());
    EXPECT_FALSE(view.startOverButton()->isEnabled());
    EXPECT_FALSE(view.backButton()->isEnabled());
}

// a (2000) holds inner (1500); b (1000) stays unticked.
TEST_F(MapViewTest, NestedTicksAreCountedOnceInTheFooter) {
    auto root = std::make_shared<FSNode>();
    auto data = add(root, "/data", 3000);
    auto a = add(data, "a", 2000);
    add(a, "inner", 1500);
    add(data, "b", 1000);
    finish(root);
    MapView& view = show();
    // The clicks are: tick a, open a, then tick inner, which is row 0 inside a.
    clickRow(view, 0, tickBox);
    clickRow(view, 0, middle);
    clickRow(view, 0, tickBox);
    EXPECT_EQ(view.state().selected().size(), 2u);
    // Both ticks count as items, but inner's 1500 bytes lie inside a's 2000, so the footer shows
    // 2000 bytes as "2 KB".
    EXPECT_EQ(view.selectionText(), "2 selected · 2 KB");
    EXPECT_EQ(view.selectMenuButton()->text(), "2");
}

// The scan root is a temporary home folder holding .cache, so the note must match what the
// engine's explain gives for that path.
TEST_F(MapViewTest, ExplanationSheetShowsTheNoteOfTheRow) {
    const std::string home = tolm::test::tempHome();
    auto root = std::make_shared<FSNode>();
    auto scanRoot = add(root, home, 100);
    add(add(scanRoot, ".cache", 100), "x", 100);
    finish(root);
    MapView& view = show();
    clickRow(view, 0, infoButton);
    ExplanationSheet* sheet = view.explanationSheet();
    ASSERT_NE(sheet, nullptr);
    const auto note = tolm::engine::explain(home + "/.cache", home);
    EXPECT_EQ(sheet->title(), QString::fromStdString(note.title));
    EXPECT_EQ(sheet->text(), QString::fromStdString(note.text));
    // The capsule shows the raw text of the note's safety value.
    EXPECT_EQ(sheet->capsuleText(), QString::fromLatin1(tolm::engine::rawValue(note.safety).data()));
    EXPECT_EQ(sheet->showsBadge(), note.regeneratesTag);
    // A path under the home folder is written from "~".
    EXPECT_EQ(sheet->pathText(), "~/.cache");
    EXPECT_TRUE(sheet->isModal() || sheet->windowModality() == Qt::WindowModal);
    EXPECT_FALSE(tolm::test::saveScreenshot(sheet, "lens-explanation-sheet").isEmpty());
    // Return closes the sheet. The view's pointer becomes null only once the event loop has
    // deleted it, hence the polling compare.
    QTest::keyClick(sheet, Qt::Key_Return);
    QTRY_COMPARE(view.explanationSheet(), nullptr);
}

// big holds keep (64 KB) and gone (128 KB). other and stuck sit beside it; stuck is later made to
// fail.
TEST_F(MapViewTest, ReviewAndRemoveMovesTickedFoldersToTheTrashAfterAsking) {
    tolm::test::TempTree tree;
    tree.file("big/keep/k.bin", 64 * 1024);
    tree.file("big/gone/g.bin", 128 * 1024);
    tree.file("other/o.bin", 32 * 1024);
    tree.file("stuck/s.bin", 16 * 1024);
    survey(tree.path());
    MapView& view = show();
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-top-level").isEmpty());

    const NodePtr mapRoot = lensMapRoot(m_app->root());
    const NodePtr big = findNodeByPath(m_app->root(), tree.path("big"));
    const NodePtr gone = findNodeByPath(m_app->root(), tree.path("big/gone"));
    ASSERT_TRUE(big && gone);
    // Sizes are taken before the removal so the drop can be checked against gone's size.
    const qint64 rootBefore = mapRoot->size, bigBefore = big->size, goneSize = gone->size;

    // A reclaimable item and a largest file inside the folder that goes.
    auto insights = m_app->insights();
    // A largest-file entry inside gone and one in other (its size of 1 is arbitrary). Only the
    // first should be dropped once gone moves.
    insights.topFiles.push_back({tree.path("big/gone/g.bin"), goneSize, {}, tolm::engine::FileType::other});
    insights.topFiles.push_back({tree.path("other/o.bin"), 1, {}, tolm::engine::FileType::other});
    AppModelTestAccess::setInsights(*m_app, insights);
    tolm::engine::Reclaimable item;
    // A reclaimable item for gone itself, which should disappear from the model once gone is in
    // the Trash.
    item.id = item.path = tree.path("big/gone");
    item.size = goneSize;
    AppModelTestAccess::setReclaimables(*m_app, {item});

    // Ticks are made at two depths: gone inside big, and stuck at the top level.
    view.drillInto(big);
    view.toggleSelection(gone, true);
    view.goBack();
    const NodePtr stuck = findNodeByPath(m_app->root(), tree.path("stuck"));
    view.toggleSelection(stuck, true);
    m_unmovable = tree.path("stuck");

    QTest::mouseClick(view.reviewButton(), Qt::LeftButton);
    tolm::ui::ConfirmationSheet* box = view.reviewDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->text().startsWith("Move 2 folders ("));
    EXPECT_TRUE(box->text().contains(QString::fromStdString(tree.path("big/gone"))));
    EXPECT_TRUE(box->text().contains(QString::fromStdString(tree.path("stuck"))));
    EXPECT_TRUE(std::filesystem::exists(tree.path("big/gone")));  // nothing moved yet
    QAbstractButton* move = box->confirmButton();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->text(), "Move to Trash");
    // The view's version is kept to check afterwards that a new chart was built.
    const int version = view.version();
    move->click();
    removalDone();

    EXPECT_FALSE(std::filesystem::exists(tree.path("big/gone")));
    // Moving to the Trash puts the folder under the Trash's files folder by its own name.
    EXPECT_TRUE(std::filesystem::exists(tolm::engine::homeTrashFolder() + "/files/gone"));
    EXPECT_TRUE(std::filesystem::exists(tree.path("stuck")));
    // Both big and the mapped root shrink by exactly gone's size; nothing is rescanned.
    EXPECT_EQ(big->size, bigBefore - goneSize);
    EXPECT_EQ(mapRoot->size, rootBefore - goneSize);
    EXPECT_EQ(findNodeByPath(m_app->root(), tree.path("big/gone")), nullptr);
    // The model drops the reclaimable item and top file that lay at or inside the moved folder,
    // and keeps o.bin.
    EXPECT_TRUE(m_app->reclaimables().empty());
    const auto& files = m_app->insights().topFiles;
    EXPECT_TRUE(std::none_of(files.begin(), files.end(),
                             [&](const auto& f) { return isAtOrInside(f.path, tree.path("big/gone")); }));
    EXPECT_TRUE(
        std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.path == tree.path("other/o.bin"); }));
    // The unmovable folder stays listed and ticked; the chart is a new one.
    EXPECT_EQ(view.state().selected().size(), 1u);
    EXPECT_TRUE(view.state().isSelected(tree.path("stuck")));
    EXPECT_TRUE(listedNames(view).contains("stuck"));
    EXPECT_GT(view.version(), version);

    // The node is looked up again after the removal, and big now lists only keep.
    view.drillInto(findNodeByPath(m_app->root(), tree.path("big")));
    EXPECT_EQ(listedNames(view), (QStringList{"keep"}));
    EXPECT_TRUE(view.folderLine().startsWith(tolm::model::formatBytes(bigBefore - goneSize)));
}

// stuck fails through the backend's EIO path; fine is removed for real later.
TEST_F(MapViewTest, AFailedMoveKeepsTheFolderListedAndTickedAndSaysWhy) {
    tolm::test::TempTree tree;
    tree.file("stuck/s.bin", 16 * 1024);
    tree.file("fine/f.bin", 16 * 1024);
    survey(tree.path());
    MapView& view = show();
    const NodePtr stuck = findNodeByPath(m_app->root(), tree.path("stuck"));
    ASSERT_TRUE(stuck);
    const qint64 rootBefore = lensMapRoot(m_app->root())->size;
    view.toggleSelection(stuck, true);
    m_unmovable = tree.path("stuck");
    EXPECT_EQ(view.messageText(), "");

    // The failed item stays on disk, listed and ticked. The root keeps its size, and the message
    // line gives the backend's text.
    view.removeSelected();
    const auto result = removalDone();
    EXPECT_EQ(result.failed, (std::vector<std::string>{tree.path("stuck")}));
    EXPECT_TRUE(std::filesystem::exists(tree.path("stuck")));
    EXPECT_TRUE(listedNames(view).contains("stuck"));
    EXPECT_TRUE(view.state().isSelected(tree.path("stuck")));
    EXPECT_EQ(lensMapRoot(m_app->root())->size, rootBefore);
    EXPECT_EQ(view.messageText(),
              QString::fromStdString("Couldn't move " + tree.path("stuck") + " to the Trash: Input/output error"));
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-failed-move-dark").isEmpty());
    tolm::ui::applyTheme(&m_window, tolm::ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-failed-move-light").isEmpty());

    // The next removal that works clears the line.
    view.toggleSelection(findNodeByPath(m_app->root(), tree.path("fine")), true);
    view.toggleSelection(stuck, false);
    view.removeSelected();
    removalDone();
    EXPECT_FALSE(std::filesystem::exists(tree.path("fine")));
    EXPECT_EQ(view.messageText(), "");
}

namespace {

// Every warning Qt prints while alive (a QString::arg with a missing argument
// says so only on stderr).
class QtWarnings {
public:
    // Installs the recording handler and keeps the one it replaces. The destructor puts that one
    // back.
    QtWarnings() { s_previous = qInstallMessageHandler(&QtWarnings::record); }
    ~QtWarnings() { qInstallMessageHandler(s_previous); }
    // A function-local static list, so messages persist across instances until a test clears it.
    static QStringList& seen() {
        static QStringList messages;
        return messages;
    }

private:
    // Only warnings are recorded. Every message is still passed on to the previous handler, so it
    // is printed as before.
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg) seen() << text;
        if (s_previous) s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

}  // namespace

// a 4000, b 2000, c 1000 bytes under a 7000-byte /data. b and c together make 3000, shown as "3
// KB".
TEST_F(MapViewTest, TheQuestionNamesHowManyFoldersGoAndTheirSize) {
    auto root = std::make_shared<FSNode>();
    auto data = add(root, "/data", 7000);
    add(data, "a", 4000);
    add(data, "b", 2000);
    add(data, "c", 1000);
    finish(root);
    MapView& view = show();
    struct Case {
        QStringList ticked;
        QString title;
        QString summary;
    };
    const Case cases[] = {
        {{"a"}, "Move 1 folder (4 KB) to the Trash?", "1 folder \u00B7 4 KB"},
        {{"b", "c"}, "Move 2 folders (3 KB) to the Trash?", "2 folders \u00B7 3 KB"},
        {{"a", "b", "c"}, "Move 3 folders (7 KB) to the Trash?", "3 folders \u00B7 7 KB"},
    };
    // Installed before the sheets are built, so a QString::arg warning while composing their text
    // is caught.
    QtWarnings warnings;
    QtWarnings::seen().clear();
    for (const Case& c : cases) {
        // Each case starts from no ticks, so the counts and sizes are that case's alone.
        view.selectNone();
        for (const QString& name : c.ticked)
            view.toggleSelection(findNodeByPath(root, "/data/" + name.toStdString()), true);
        view.reviewAndRemove();
        tolm::ui::ConfirmationSheet* sheet = view.reviewDialog();
        ASSERT_NE(sheet, nullptr);
        // The sheet's text starts with the question, then a line giving the count and the total.
        const QStringList lines = sheet->text().split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0].toStdString(), c.title.toStdString());
        EXPECT_EQ(lines[1].toStdString(), c.summary.toStdString());
        EXPECT_EQ(sheet->windowTitle().toStdString(), c.title.toStdString());
        // The one-folder sheet is also captured in the light palette. That sheet is closed, the
        // theme switched, and the review opened again.
        if (c.ticked.size() == 1) {
            EXPECT_FALSE(tolm::test::saveScreenshot(sheet, "lens-confirm-one-folder-dark").isEmpty());
            sheet->reject();
            QTRY_COMPARE(view.reviewDialog(), nullptr);
            tolm::ui::applyTheme(&m_window, tolm::ui::TolmTheme::light());
            view.reviewAndRemove();
            ASSERT_NE(view.reviewDialog(), nullptr);
            EXPECT_FALSE(tolm::test::saveScreenshot(view.reviewDialog(), "lens-confirm-one-folder-light").isEmpty());
            sheet = view.reviewDialog();
        }
        // Every sheet is dismissed, so the final check can expect no move at all.
        sheet->reject();
        QTRY_COMPARE(view.reviewDialog(), nullptr);
    }
    // Any recorded warning fails the test and is printed in the failure message.
    EXPECT_TRUE(QtWarnings::seen().isEmpty()) << QtWarnings::seen().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_moves.load(), 0);
}

// Two scan roots side by side under the root node: /data, and the temporary home folder. Neither
// may be moved.
TEST_F(MapViewTest, ReviewRefusesTheScanRootAndTheHomeFolder) {
    auto root = std::make_shared<FSNode>();
    auto scanRoot = add(root, "/data", 10);
    add(root, tolm::test::tempHome(), 10);
    add(scanRoot, "x", 10);
    m_app->settings().setScanRoots({"/data", tolm::test::tempHome()});
    finish(root);
    MapView& view = show();
    // With more than one scan root the Lens maps the nameless root, so the title is empty.
    EXPECT_EQ(view.titleText(), "");  // several scan roots: the nameless root
    view.selectAllAction()->trigger();
    view.reviewAndRemove();
    ASSERT_NE(view.reviewDialog(), nullptr);
    // Both ticked items are ones the review refuses, so the sheet asks to move nothing.
    EXPECT_FALSE(view.reviewDialog()->text().contains("Move "));
    // Removing anyway ends at once with no item moved and the reason on the message line. The
    // ticks stay.
    view.removeSelected();
    const auto result = removalDone();
    EXPECT_TRUE(result.moved.empty());
    EXPECT_TRUE(view.messageText().contains("never moved to the Trash")) << view.messageText().toStdString();
    EXPECT_EQ(view.state().selected().size(), 2u);
    EXPECT_EQ(m_moves.load(), 0);  // refused before the backend is asked
}

namespace {

// Where the chart wrote each bubble's name and size, in `root`'s coordinates.
std::vector<tolm::test::ContrastCheck> bubbleWords(const tolm::ui::BubbleChart& chart, QWidget& root) {
    // For each packed circle, the slice with the same id supplies the words. Each non-empty name
    // or size box becomes one contrast check.
    std::vector<tolm::test::ContrastCheck> words;
    // The chart's origin in the window's coordinates. The boxes from wordsOf are shifted by it
    // before they join the window-wide audit.
    const QPoint offset = chart.mapTo(&root, QPoint(0, 0));
    for (const tolm::ui::PackedCircle& circle : chart.packed()) {
        for (const auto& slice : chart.slices()) {
            if (slice.id != circle.id) continue;
            const tolm::ui::BubbleText text = tolm::ui::BubbleChart::wordsOf(circle, slice);
            if (!text.label.isEmpty())
                words.push_back({QStringLiteral("bubble \"%1\"").arg(text.label),
                                 text.labelBox.toAlignedRect().translated(offset), 4.5});
            if (!text.size.isEmpty())
                words.push_back({QStringLiteral("bubble \"%1\"").arg(text.size),
                                 text.sizeBox.toAlignedRect().translated(offset), 4.5});
        }
    }
    return words;
}

}  // namespace

// Every label, check box and bubble word of the Lens reads on its ground, in
// both palettes, with a folder ticked.
TEST_F(MapViewTest, EveryWordAndBoxReadsOnItsGroundInBothPalettes) {
    // Sizes start at 9,000,000,000 and shrink by two thirds with integer division: 9e9, 6e9, 4e9,
    // 2,666,666,666 and so on, so every bubble differs in size. notes.txt is added as a node like
    // the others.
    auto root = std::make_shared<FSNode>();
    auto data = add(root, "/data", 0);
    const char* names[] = {"Projects", "Music", "Photos", "Movies", "Downloads", "Library", "notes.txt"};
    std::int64_t size = 9'000'000'000;
    for (const char* name : names) {
        add(data, name, size);
        size = size * 2 / 3;
    }
    m_app->settings().setScanRoots({"/data"});
    finish(root);
    MapView& view = show();
    // Music is ticked so the audit also covers a ticked box and row.
    view.toggleSelection(findNodeByPath(m_app->root(), "/data/Music"), true);
    for (const bool dark : {true, false}) {
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        tolm::ui::applyTheme(&m_window, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        // Events are processed after each theme change so the window repaints before the
        // screenshot and the audit.
        QCoreApplication::processEvents();
        EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, QStringLiteral("lens-contrast-") + palette).isEmpty());
        ASSERT_FALSE(view.chart()->packed().empty());
        const auto words = bubbleWords(*view.chart(), m_window);
        EXPECT_FALSE(words.empty());
        // The audit's report must be empty in both palettes.
        EXPECT_EQ(tolm::test::auditContrast(m_window, QStringLiteral("lens-") + palette, words).toStdString(), "");
    }
}

// Bubbles from a few dozen to a few hundred pixels across, with their folder
// icons: each name and size keeps its own line, in both palettes and at two
// window sizes.
TEST_F(MapViewTest, BubbleNamesAndSizesKeepTheirOwnLines) {
    // Sizes start at 2,400,000,000 and shrink to 55% each time. Applications is then set to
    // 640,500,000, below Pictures' 726,000,000. The sizes spread the bubbles over a wide range of
    // radii.
    auto root = std::make_shared<FSNode>();
    auto data = add(root, "/data", 0);
    const char* names[] = {"Documents", "Applications", "Pictures", "Videos", "Downloads", "Music", "Library", "cache"};
    std::int64_t size = 2'400'000'000;
    for (const char* name : names) {
        add(data, name, size);
        size = size * 55 / 100;
    }
    findNodeByPath(root, "/data/Applications")->size = 640'500'000;
    m_app->settings().setScanRoots({"/data"});
    finish(root);
    MapView& view = show();
    int between = 0;  // bubbles of the radii where the two lines used to meet
    // Two window sizes times two palettes: four layouts, each checked bubble by bubble.
    for (const QSize window : {QSize(1100, 680), QSize(860, 560)}) {
        m_window.resize(window);
        view.resize(window);
        for (const bool dark : {true, false}) {
            tolm::ui::applyTheme(&m_window, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
            QCoreApplication::processEvents();
            const QString name =
                QStringLiteral("lens-bubble-words-%1-%2").arg(window.width()).arg(dark ? "dark" : "light");
            EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, name).isEmpty());
            ASSERT_FALSE(view.chart()->packed().empty());
            for (const tolm::ui::PackedCircle& circle : view.chart()->packed()) {
                for (const auto& slice : view.chart()->slices()) {
                    if (slice.id != circle.id) continue;
                    const tolm::ui::BubbleText words = tolm::ui::BubbleChart::wordsOf(circle, slice);
                    // Bubbles too small to show both lines are skipped; the check needs a name and
                    // a size.
                    if (words.label.isEmpty() || words.size.isEmpty()) continue;
                    SCOPED_TRACE(words.label.toStdString());
                    // The name's box must end at or above where the size's box begins.
                    EXPECT_LE(words.labelBox.bottom(), words.sizeBox.top());
                    if (circle.radius >= 50 && circle.radius < 75) ++between;
                }
            }
        }
    }
    // At least one checked bubble must fall in the 50 to 75 pixel radius band. Otherwise the run
    // never tested those radii.
    EXPECT_GT(between, 0);
}

namespace {

// Finds the row by its display text and reports its busy flag. A missing row is a non-fatal
// failure and reads as not busy.
bool rowBusy(const MapView& view, const QString& name) {
    for (int row = 0; row < view.listModel()->rowCount(); ++row) {
        const QModelIndex index = view.listModel()->index(row);
        if (index.data(Qt::DisplayRole).toString() == name) return index.data(LensListModel::busyRole).toBool();
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return false;
}

// A missing name gives -1.
int rowOf(const MapView& view, const QString& name) { return int(listedNames(view).indexOf(name)); }

// What the row of a folder shows for its size: the figure, or while a
// removal takes it what is being done.
QString rowSizeText(const MapView& view, const QString& name) {
    for (int row = 0; row < view.listModel()->rowCount(); ++row) {
        const QModelIndex index = view.listModel()->index(row);
        if (index.data(Qt::DisplayRole).toString() != name) continue;
        return LensRowDelegate::sizeText(index);
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return {};
}

// What the bubble of a folder writes under its name.
QString bubbleSizeText(const MapView& view, const QString& name) {
    // Finds the slice by its label, then the packed circle with the same id, and returns the size
    // line that wordsOf gives for it.
    for (const auto& slice : view.chart()->slices()) {
        if (slice.label != name) continue;
        for (const tolm::ui::PackedCircle& circle : view.chart()->packed()) {
            if (circle.id == slice.id) return tolm::ui::BubbleChart::wordsOf(circle, slice).size;
        }
    }
    ADD_FAILURE() << "no bubble " << name.toStdString();
    return {};
}

// Looks up a bubble's slice by its label; no match gives an empty optional.
std::optional<tolm::ui::BubbleSlice> bubble(const MapView& view, const QString& name) {
    for (const auto& slice : view.chart()->slices()) {
        if (slice.label == name) return slice;
    }
    return std::nullopt;
}

// The Trash keeps moved items under its files folder by name.
bool trashHolds(const std::string& name) {
    return std::filesystem::exists(tolm::engine::homeTrashFolder() + "/files/" + name);
}

}  // namespace

// The review's answer starts the move and returns: the window's thread never
// moves a folder. Until the outcome, the folders going show as busy rows and
// bubbles whose ticks cannot change, the review waits, and the tree, the
// list and the figures stay as they were.
TEST_F(MapViewTest, WhileFoldersMoveTheyShowBusyAndNothingActsOnThemAgain) {
    // Sizes 512, 256, 128 and 64 KB fix the list order: videos, builds, keep, notes.
    tolm::test::TempTree tree;
    tree.file("videos/v.bin", 512 * 1024);
    tree.file("builds/b.bin", 256 * 1024);
    tree.file("keep/k.bin", 128 * 1024);
    tree.file("notes/n.bin", 64 * 1024);
    survey(tree.path());
    MapView& view = show();
    const NodePtr mapRoot = lensMapRoot(m_app->root());
    const qint64 rootBefore = mapRoot->size;
    const qint64 buildsSize = findNodeByPath(m_app->root(), tree.path("builds"))->size;
    clickRow(view, rowOf(view, "videos"), tickBox);
    clickRow(view, rowOf(view, "builds"), tickBox);
    const QString selection = view.selectionText();
    const qint64 videosSize = findNodeByPath(m_app->root(), tree.path("videos"))->size;
    ASSERT_EQ(selection, "2 selected · " + tolm::model::formatBytes(videosSize + buildsSize));

    // From here the backend holds every worker removal. videos is the item that will fail once
    // released.
    m_gate.close();
    m_unmovable = tree.path("videos");
    QTest::mouseClick(view.reviewButton(), Qt::LeftButton);
    ASSERT_NE(view.reviewDialog(), nullptr);
    QTest::mouseClick(view.reviewDialog()->confirmButton(), Qt::LeftButton);
    // The wait ends on the first held removal, or at once if the backend was called on the
    // window's thread. The next assertion fails that second case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate.waiting() == 1 || m_onWindowThread > 0; }, 30000));
    ASSERT_EQ(m_onWindowThread.load(), 0);
    // The answered question goes once the event loop deletes it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.reviewDialog() == nullptr; }, 5000));

    // While held, the review button is off and only the two folders being removed are busy, in the
    // list and in the chart. builds still shows its old size.
    EXPECT_TRUE(view.removing());
    EXPECT_FALSE(view.reviewButton()->isEnabled());
    EXPECT_TRUE(rowBusy(view, "videos"));
    EXPECT_TRUE(rowBusy(view, "builds"));
    EXPECT_FALSE(rowBusy(view, "keep"));
    ASSERT_TRUE(bubble(view, "builds").has_value());
    EXPECT_TRUE(bubble(view, "builds")->busy);
    EXPECT_FALSE(bubble(view, "keep")->busy);
    EXPECT_EQ(view.listModel()->index(rowOf(view, "builds")).data(LensListModel::nodeSizeRole).toLongLong(),
              buildsSize);
    // Nothing acts on a busy folder: its box, its bubble, its menu entry.
    clickRow(view, rowOf(view, "builds"), tickBox);
    view.handleBubbleTap(*bubble(view, "videos"));
    EXPECT_TRUE(view.state().isSelected(tree.path("builds")));
    EXPECT_TRUE(view.state().isSelected(tree.path("videos")));
    // The row's context menu still opens, but its Deselect entry is disabled for a busy folder.
    QMenu* menu = view.openRowMenu(rowOf(view, "builds"), view.mapToGlobal(QPoint(40, 40)));
    ASSERT_NE(menu, nullptr);
    QAction* deselect = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Deselect") deselect = action;
    }
    ASSERT_NE(deselect, nullptr);
    EXPECT_FALSE(deselect->isEnabled());
    menu->close();
    view.selectNoneAction()->trigger();
    EXPECT_EQ(view.state().selected().size(), 2u);
    EXPECT_EQ(view.selectionText(), selection);
    // Other folders still tick, but no second removal starts.
    clickRow(view, rowOf(view, "notes"), tickBox);
    EXPECT_TRUE(view.state().isSelected(tree.path("notes")));
    view.reviewAndRemove();
    EXPECT_EQ(view.reviewDialog(), nullptr);
    view.removeSelected();
    // Nothing changed yet.
    EXPECT_EQ(listedNames(view), (QStringList{"videos", "builds", "keep", "notes"}));
    EXPECT_EQ(mapRoot->size, rootBefore);
    EXPECT_TRUE(std::filesystem::exists(tree.path("builds")));
    EXPECT_EQ(m_moves.load(), 0);
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-moving-dark").isEmpty());
    tolm::ui::applyTheme(&m_window, tolm::ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-moving-light").isEmpty());

    // Released: builds moves, videos fails through the fake EIO. Only two moves are counted, so
    // the calls made while busy started nothing.
    m_gate.open();
    const auto result = removalDone();
    EXPECT_EQ(result.moved, (std::vector<std::string>{tree.path("builds")}));
    EXPECT_EQ(result.failed, (std::vector<std::string>{tree.path("videos")}));
    EXPECT_EQ(m_moves.load(), 2);  // the second removal never started
    EXPECT_EQ(m_onWindowThread.load(), 0);
    // builds leaves the list and the root shrinks by its size. videos stays ticked, no longer
    // busy, with the failure on the message line; notes stays ticked too.
    EXPECT_EQ(listedNames(view), (QStringList{"videos", "keep", "notes"}));
    EXPECT_EQ(mapRoot->size, rootBefore - buildsSize);
    EXPECT_FALSE(rowBusy(view, "videos"));
    EXPECT_TRUE(view.state().isSelected(tree.path("videos")));
    EXPECT_TRUE(view.state().isSelected(tree.path("notes")));
    EXPECT_TRUE(view.reviewButton()->isEnabled());
    EXPECT_EQ(view.messageText(),
              QString::fromStdString("Couldn't move " + tree.path("videos") + " to the Trash: Input/output error"));
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-moved-light").isEmpty());
    tolm::ui::applyTheme(&m_window, tolm::ui::TolmTheme::dark());
    EXPECT_FALSE(tolm::test::saveScreenshot(&m_window, "lens-moved-dark").isEmpty());
}

// A folder replaced by another under the same name after the survey listed
// it: the removal opens the new one, sees it is not the folder listed and
// refuses, on the real engine; nothing moves and the line says why.
TEST_F(MapViewTest, AFolderSwappedSinceTheSurveyIsRefusedAndNothingMoves) {
    // The folder is swapped after the scan: the scanned project is renamed and a new project is
    // made under the old name. m_unmovable is not set, so the real engine handles the removal.
    tolm::test::TempTree tree;
    tree.file("project/p.bin", 64 * 1024);
    tree.file("other/o.bin", 32 * 1024);
    survey(tree.path());
    MapView& view = show();
    std::filesystem::rename(tree.path("project"), tree.path("project-saved"));
    tree.file("project/new.bin", 8 * 1024);
    clickRow(view, rowOf(view, "project"), tickBox);
    // Counts entries in the Trash's files folder, or 0 if there is none, so the test can show that
    // nothing arrived.
    const auto trashed = [] {
        const std::string files = tolm::engine::homeTrashFolder() + "/files";
        if (!std::filesystem::exists(files)) return 0;
        return int(std::distance(std::filesystem::directory_iterator(files), std::filesystem::directory_iterator()));
    };
    const int trashedBefore = trashed();

    view.removeSelected();
    const auto result = removalDone();
    // The engine refuses the swapped folder. The new project and the renamed original both stay,
    // and project stays listed and ticked.
    EXPECT_EQ(result.refused, (std::vector<std::string>{tree.path("project")}));
    EXPECT_EQ(view.messageText(),
              QString::fromStdString(tree.path("project") + " was not moved to the Trash: it has changed since it was "
                                                            "listed."));
    EXPECT_TRUE(std::filesystem::exists(tree.path("project/new.bin")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("project-saved/p.bin")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("other/o.bin")));
    EXPECT_EQ(trashed(), trashedBefore);
    EXPECT_TRUE(listedNames(view).contains("project"));
    EXPECT_TRUE(view.state().isSelected(tree.path("project")));
}

// A survey that finishes while a removal of the last tree's folders runs: the
// Lens shows the new tree at once, the folders still on their way keep their
// busy marks there, and the outcome changes only those folders' paths in the
// new tree: a moved folder leaves it, a failed one stays ticked on its new
// node, and everything the new survey found stays with its figures.
TEST_F(MapViewTest, ASurveyFinishingDuringARemovalKeepsItsOwnTree) {
    // old (256 KB) will move; stuck (64 KB) is made to fail; keep (32 KB) is never ticked.
    tolm::test::TempTree tree;
    tree.file("old/o.bin", 256 * 1024);
    tree.file("stuck/s.bin", 64 * 1024);
    tree.file("keep/k.bin", 32 * 1024);
    survey(tree.path());
    MapView& view = show();
    view.toggleSelection(findNodeByPath(m_app->root(), tree.path("old")), true);
    view.toggleSelection(findNodeByPath(m_app->root(), tree.path("stuck")), true);
    m_unmovable = tree.path("stuck");
    m_gate.close();
    view.removeSelected();
    // The removal is held at the gate before the second survey starts, so the survey finishes
    // while the removal runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate.waiting() == 1 || m_onWindowThread > 0; }, 30000));
    ASSERT_EQ(m_onWindowThread.load(), 0);

    // A new folder only the second survey finds. At 128 KB it lists between old and stuck.
    tree.file("fresh/f.bin", 128 * 1024);
    survey(tree.path());
    const NodePtr newRoot = lensMapRoot(m_app->root());
    const NodePtr newStuck = findNodeByPath(m_app->root(), tree.path("stuck"));
    const NodePtr oldInNew = findNodeByPath(m_app->root(), tree.path("old"));
    ASSERT_TRUE(newStuck && oldInNew);
    EXPECT_EQ(listedNames(view), (QStringList{"old", "fresh", "stuck", "keep"}));
    // The busy marks are found again by path on the nodes of the new tree.
    EXPECT_TRUE(rowBusy(view, "old"));
    EXPECT_TRUE(rowBusy(view, "stuck"));
    EXPECT_TRUE(view.removing());
    const qint64 newBefore = newRoot->size;
    const qint64 oldSize = oldInNew->size;

    m_gate.open();
    const auto result = removalDone();
    EXPECT_EQ(result.moved, (std::vector<std::string>{tree.path("old")}));
    EXPECT_EQ(result.failed, (std::vector<std::string>{tree.path("stuck")}));
    // The map keeps the new tree's root. Only old's size in that tree is taken off it, and fresh
    // stays listed.
    EXPECT_EQ(lensMapRoot(m_app->root()), newRoot);
    EXPECT_EQ(listedNames(view), (QStringList{"fresh", "stuck", "keep"}));
    EXPECT_EQ(newRoot->size, newBefore - oldSize);
    EXPECT_EQ(view.state().selected().size(), 1u);
    // The tick on stuck now points at the new tree's node, not the old one.
    EXPECT_EQ(view.state().selected().at(tree.path("stuck")), newStuck);
    EXPECT_FALSE(rowBusy(view, "stuck"));
    EXPECT_TRUE(trashHolds("old"));
}

// While the review sheet's clean-up moves a folder, the Lens shows it busy
// and says how it goes: "Moving…" to the Trash, "Deleting…" for good; the
// folder holding it shows its size as usual. A removal of that folder,
// ticked before, is answered at once with what it holds, and moves nothing.
// What the clean-up took leaves the map.
class LensBesideACleanup : public MapViewTest, public ::testing::WithParamInterface<bool> {};

// Run once moving to the Trash and once deleting for good. The text a busy folder shows depends on
// which.
TEST_P(LensBesideACleanup, AFolderTheReviewSheetIsCleaningIsBusyHereAndNeverMovedTwice) {
    const bool hardDelete = GetParam();
    const QString going = hardDelete ? QString::fromUtf8("Deleting…") : QString::fromUtf8("Moving…");
    tolm::test::TempTree tree;
    tree.file("big/node_modules/pkg/index.js", 64 * 1024);
    tree.file("big/b.bin", 32 * 1024);
    tree.file("keep/k.bin", 32 * 1024);
    survey(tree.path());
    const std::string modules = tree.path("big/node_modules");
    std::optional<tolm::engine::Reclaimable> item;
    // Finds the node_modules item that the survey reported as reclaimable. The clean-up is started
    // with it below.
    for (const tolm::engine::Reclaimable& listed : m_app->reclaimables()) {
        if (listed.path == modules) item = listed;
    }
    ASSERT_TRUE(item.has_value());
    MapView& view = show();
    view.toggleSelection(findNodeByPath(m_app->root(), tree.path("big")), true);

    // The clean-up's removal goes through the same backend, so the closed gate holds it until the
    // test lets it go.
    m_gate.close();
    tolm::model::CleanupRun& run = m_app->modules().cleanup()->cleanupRun();
    run.clean({*item}, hardDelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate.waiting() == 1; }, 30000));
    // The folder holding node_modules is not marked busy at the top level.
    EXPECT_FALSE(rowBusy(view, "big"));
    EXPECT_FALSE(rowBusy(view, "keep"));
    ASSERT_TRUE(bubble(view, "big").has_value());
    EXPECT_FALSE(bubble(view, "big")->busy);
    view.drillInto(findNodeByPath(m_app->root(), tree.path("big")));
    EXPECT_TRUE(rowBusy(view, "node_modules"));
    // Inside big, the row and the bubble of node_modules show the clean-up's action in place of
    // its size.
    EXPECT_EQ(rowSizeText(view, "node_modules"), going);
    ASSERT_TRUE(bubble(view, "node_modules").has_value());
    EXPECT_EQ(bubbleSizeText(view, "node_modules"), going);
    for (const bool dark : {true, false}) {
        tolm::ui::applyTheme(&m_window, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        QCoreApplication::processEvents();
        EXPECT_FALSE(
            tolm::test::saveScreenshot(
                &m_window,
                QStringLiteral("lens-busy-%1-%2").arg(hardDelete ? "deleting" : "moving", dark ? "dark" : "light"))
                .isEmpty());
    }
    view.goBack();

    // Removing big, which holds the folder being cleaned, ends at once with a message naming
    // node_modules. big stays ticked, and nothing more reaches the backend.
    view.removeSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.removing(); }, 5000));
    EXPECT_TRUE(view.messageText().endsWith(
        QStringLiteral("big holds node_modules, which is being %1.").arg(hardDelete ? "deleted" : "moved")))
        << view.messageText().toStdString();
    EXPECT_TRUE(view.state().isSelected(tree.path("big")));

    m_gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run.isCleaning(); }, 30000));
    // Only the clean-up's move is counted. node_modules leaves the disk and the tree, while b.bin
    // stays.
    EXPECT_EQ(m_moves.load(), 1);
    EXPECT_FALSE(std::filesystem::exists(modules));
    EXPECT_TRUE(std::filesystem::exists(tree.path("big/b.bin")));
    EXPECT_FALSE(rowBusy(view, "big"));
    EXPECT_EQ(findNodeByPath(m_app->root(), modules), nullptr);
    // The shared Trash keeps no node_modules for the screens surveyed next.
    ASSERT_EQ(run.lastResults().size(), 1u);
    // A move to the Trash leaves the folder and its info entry in the Trash; they are removed
    // here. A hard delete leaves neither.
    if (!hardDelete) {
        std::filesystem::remove_all(run.lastResults().front().outcome.trashedPath);
        std::filesystem::remove(run.lastResults().front().outcome.infoPath);
    }
}

// The parameter becomes part of each test's name: forGood for a hard delete, toTheTrash otherwise.
INSTANTIATE_TEST_SUITE_P(ToTheTrashOrForGood, LensBesideACleanup, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "forGood" : "toTheTrash");
                         });

// What the review says of a folder it will not move: the Trash is the Trash;
// one in a Trash is in the Trash already; a scan root or the home folder is
// never moved; both reasons when both kinds are ticked, the folders in the
// same order.
TEST_F(MapViewTest, TheReviewGivesTheReasonAFolderStays) {
    const std::string home = tolm::test::tempHome();
    const std::string share = home + "/.local/share";
    // The Trash must be the one under the temporary home folder, so the paths below are the ones
    // the engine treats as Trash.
    ASSERT_EQ(tolm::engine::homeTrashFolder(), share + "/Trash");
    const std::string kept =
        "These stay where they are: the whole disk, the home folder and the survey's own folders are never moved.";
    auto root = std::make_shared<FSNode>();
    // /srv-data and the shared folder are both scan roots. The shared folder holds the Trash, with
    // a files folder inside it, and one ordinary folder.
    auto data = add(root, "/srv-data", 30);
    add(data, "x", 30);
    auto shared = add(root, share, 60);
    add(add(shared, "Trash", 40), "files", 40);
    add(shared, "other", 20);
    m_app->settings().setScanRoots({"/srv-data", share});
    finish(root);
    MapView& view = show();
    struct Case {
        std::vector<std::string> ticked;
        std::string note;
        QStringList keptPaths;
    };
    // Folders under the home folder are written from "~", as everywhere.
    const Case cases[] = {
        {{share + "/Trash", share + "/other"}, "This is the Trash.", {"~/.local/share/Trash"}},
        {{share + "/Trash/files"}, "This is in the Trash already.", {"~/.local/share/Trash/files"}},
        {{"/srv-data", share + "/other"}, kept, {"/srv-data"}},
        {{share + "/Trash", "/srv-data"}, kept + " This is the Trash.", {"/srv-data", "~/.local/share/Trash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        view.selectNone();
        for (const std::string& path : c.ticked) view.toggleSelection(findNodeByPath(root, path), true);
        view.reviewAndRemove();
        tolm::ui::ConfirmationSheet* sheet = view.reviewDialog();
        ASSERT_NE(sheet, nullptr);
        const QStringList lines = sheet->text().split(QLatin1Char('\n'));
        // The reason must appear as a line of its own, followed at once by the kept paths in the
        // order given.
        const auto note = lines.indexOf(QString::fromStdString(c.note));
        ASSERT_GE(note, 0) << sheet->text().toStdString();
        EXPECT_EQ(lines.mid(note + 1, c.keptPaths.size()), c.keptPaths);
        // When the only reasons are about the Trash, the sheet must not mention the home folder.
        EXPECT_FALSE(sheet->text().contains("the home folder") && c.note.starts_with("This is"));
        // The first case is also captured in the light palette by closing the sheet, switching the
        // theme and asking again.
        if (&c == &cases[0]) {
            EXPECT_FALSE(tolm::test::saveScreenshot(sheet, "lens-review-in-trash-dark").isEmpty());
            sheet->reject();
            QTRY_COMPARE(view.reviewDialog(), nullptr);
            tolm::ui::applyTheme(&m_window, tolm::ui::TolmTheme::light());
            view.reviewAndRemove();
            sheet = view.reviewDialog();
            ASSERT_NE(sheet, nullptr);
            EXPECT_FALSE(tolm::test::saveScreenshot(sheet, "lens-review-in-trash-light").isEmpty());
        }
        sheet->reject();
        QTRY_COMPARE(view.reviewDialog(), nullptr);
    }
    // Every sheet is rejected, so the backend is never asked.
    EXPECT_EQ(m_moves.load(), 0);
}

// How long the window's thread goes without running its event loop while the
// Lens moves a folder of TOLM_STALL_ENTRIES files (for instance 200000) to the
// Trash, from the answer to the outcome. Skipped unless the variable is set:
// it measures this machine, so it only reports, and checks the bound.
TEST_F(MapViewTest, TheWindowKeepsRunningWhileALargeFolderMoves) {
    const int entries = qEnvironmentVariableIntValue("TOLM_STALL_ENTRIES");
    if (entries <= 0) GTEST_SKIP() << "TOLM_STALL_ENTRIES is not set";
    tolm::test::TempTree tree;
    // Files of zero bytes spread over subfolders of 1000 each. For 2500 entries that makes d0 and
    // d1 with 1000 files each and d2 with 500.
    for (int i = 0; i < entries; ++i) tree.file("big/d" + std::to_string(i / 1000) + "/f" + std::to_string(i), 0);
    tree.file("small/s.bin", 4096);
    survey(tree.path());
    MapView& view = show();
    view.toggleSelection(findNodeByPath(m_app->root(), tree.path("big")), true);

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QEventLoop loop;
    // A 1 ms timer records the longest gap between its firings while the event loop runs. It stops
    // the loop once the view is no longer removing.
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (!view.removing()) loop.quit();
    });
    clock.start();
    // The clock and the timer start before removeSelected, so the time taken to start the removal
    // counts too.
    tick.start();
    view.removeSelected();
    loop.exec();
    const qint64 whole = clock.elapsed();
    std::printf("moved %d files in %lld ms; longest stall of the window's thread %lld ms\n", entries,
                static_cast<long long>(whole), static_cast<long long>(longest));
    // The loop exits only once the view is no longer removing, so this call returns without
    // waiting.
    EXPECT_EQ(removalDone().moved.size(), 1u);
    // No gap in the window's event loop may exceed 50 ms.
    EXPECT_LE(longest, 50);
}
