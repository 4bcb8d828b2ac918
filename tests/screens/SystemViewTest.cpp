/*
 * Drives the system screen's view with a fake snapshot source, an administrator runner held back
 * by a Prompt, and a recording revealer. Each test first sets the app model's scan phase, because
 * snapshots are listed only once a survey has finished. visit() builds a fresh snapshot model and
 * view. revisit() keeps the model and swaps only the view, which lets tests show that a running
 * command and its output live in the model. settled() waits for listings and commands to hand back
 * before any visible text is read. Pages are also saved as dark and light screenshots.
 */
#include "screens/system/SystemView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/ModelTestSupport.h"
#include "model/SnapshotModel.h"
#include "support/BackgroundIdle.h"
#include "support/LocalSnapshots.h"
#include "support/ModelTestAccess.h"
#include "support/RecordingRevealer.h"
#include "support/Settle.h"
#include "support/TempTree.h"
#include "ui/FileReveal.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/StatBlock.h"

using tolm::model::AppModelTestAccess;

namespace tolm::screens {
namespace {

using model::AppModel;
using services::LocalSnapshot;
using services::SnapshotList;

using test::RecordingRevealer;

// Answers every listing with a fixed list and composes lines that name what
// they act on.
class FixedSource final : public services::SnapshotSource {
public:
    explicit FixedSource(SnapshotList list) : m_list(std::move(list)) {}
    // Each listing bumps the shared counter, so tests can tell how often the model asked. The
    // target argument is ignored.
    SnapshotList list(const std::string&) const override {
        ++*m_calls;
        return m_list;
    }
    std::string thinLine(int64_t, int, const std::string&) const override { return "thin"; }
    std::string deleteLine(const LocalSnapshot& s) const override { return "delete " + s.name; }
    int calls() const { return *m_calls; }

private:
    SnapshotList m_list;
    // Held through a shared pointer so that list(), which is const, can still count, and so that
    // copies of the source share one count.
    std::shared_ptr<std::atomic<int>> m_calls = std::make_shared<std::atomic<int>>(0);
};

using tolm::test::snapshot;

// Four snapshots. "5" is the one the page shows as pinned, with its delete button disabled, and
// the set yields a "Thin 5 GB" button.
SnapshotList fixtureSnapshots() {
    SnapshotList list;
    list.available = true;
    list.snapshots = {snapshot("2", true, true, 4), snapshot("3", true, true, 4), snapshot("4", true, false, 1),
                      snapshot("5", false, false, -1)};
    return list;
}

// Holds the administrator's commands until the test lets them go, as a
// prompt the user has not answered yet would (never longer than ten seconds).
class Prompt {
public:
    // Closes the prompt, so the next command blocks in wait() until answer() is called or the
    // timeout passes.
    void hold() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void answer() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_wake.notify_all();
    }
    // Returns as soon as the prompt is open, or after ten seconds. The predicate form also rides
    // out spurious wakeups.
    void wait() {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::seconds(10), [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Starts open, so commands run straight through unless a test calls hold().
    bool m_open = true;
};

// Every text the page shows: labels and the stat blocks' figures.
QStringList labelTexts(const QWidget& root) {
    QStringList texts;
    // Only labels visible within root and carrying text are counted, so rows hidden by a state
    // change don't match.
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&root) && !label->text().isEmpty()) texts << label->text();
    }
    for (const ui::StatBlock* block : root.findChildren<ui::StatBlock*>()) {
        if (block->isVisibleTo(&root)) texts << block->value();
    }
    return texts;
}

// Eyebrows show their text in capitals, so the match ignores case.
bool hasText(const QWidget& root, const QString& needle) {
    for (const QString& text : labelTexts(root))
        if (text.contains(needle, Qt::CaseInsensitive)) return true;
    return false;
}

// Returns the first visible button whose text or accessible name matches exactly, or null when
// none does.
QAbstractButton* button(const QWidget& root, const QString& textOrName) {
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
        if (b->isVisibleTo(&root) && (b->text() == textOrName || b->accessibleName() == textOrName)) return b;
    }
    return nullptr;
}

class SystemViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_app = std::make_unique<AppModel>(model::test::inertBackend());
        // 500 GB total, 120 GB available and 126 GB as the third figure. On the page this becomes
        // 380 GB used, 120 GB free and 6 GB reserved.
        AppModelTestAccess::setVolume(*m_app, services::VolumeInfo{500'000'000'000, 120'000'000'000, 126'000'000'000});
        m_window = std::make_unique<QWidget>();
        // The layout takes the window as parent, so the window owns and frees it.
        new QVBoxLayout(m_window.get());
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        ui::applyTheme(m_window.get(), ui::TolmTheme::dark());
        m_window->resize(1000, 900);
    }

    // Releases any held prompt, so a command still waiting in the background isn't left blocked
    // for the full ten seconds.
    void TearDown() override { m_prompt->answer(); }

    // A fresh visit, as the main window builds one each time the screen is chosen.
    SystemView& visit(std::shared_ptr<FixedSource> source, int adminExit = 0, std::string adminOutput = {}) {
        // Deleting the previous view also removes it from the layout, as Qt widgets do on
        // destruction.
        delete m_view;
        test::FakeAdmin admin;
        admin.exit = adminExit;
        admin.output = std::move(adminOutput);
        // Every command waits on the shared prompt before it answers. This is how a test keeps one
        // running.
        admin.beforeAnswer = [prompt = m_prompt] { prompt->wait(); };
        // Shares the admin's record of composed command lines, so tests can still read it after
        // admin goes out of scope.
        m_lines = admin.lines;
        const auto runner = admin.runner();
        // A snapshot model of its own, as a new run of the application makes.
        m_snapshots = std::make_unique<model::SnapshotModel>(model::SnapshotServices{std::move(source), runner});
        // Once added to the layout, the view is parented by the window. The raw pointer only lets
        // the next visit delete it.
        m_view = new SystemView(*m_app, *m_snapshots, m_revealer);
        m_window->layout()->addWidget(m_view);
        m_window->show();
        return *m_view;
    }

    // Leaving the screen and coming back: a new view, the same snapshot model.
    SystemView& revisit() {
        // The window is already shown, so the new view only needs adding.
        delete m_view;
        m_view = new SystemView(*m_app, *m_snapshots, m_revealer);
        m_window->layout()->addWidget(m_view);
        return *m_view;
    }

    // The listing or command has handed back and the rebuilt rows are shown
    // (widgets added to a shown page appear on the next turn of the loop).
    bool settled() {
        // Polls for up to thirty seconds until neither a listing nor a command is in progress. It
        // returns false on timeout, and the settle still runs.
        const bool done = QTest::qWaitFor(
            [&] { return !m_view->snapshots().loading() && !m_view->snapshots().actionRunning(); }, 30'000);
        tolm::test::settle();
        return done;
    }

    void screenshot(const QString& name) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        // Saves the page in both palettes, then restores the dark one so later checks see the
        // theme SetUp chose.
        for (const bool dark : {true, false}) {
            ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
            tolm::test::settle();
            m_window->grab().save(folder + "/" + name + (dark ? "-dark.png" : "-light.png"));
        }
        ui::applyTheme(m_window.get(), ui::TolmTheme::dark());
    }

    std::unique_ptr<AppModel> m_app;
    // Declared before m_window, so it is destroyed after it, once the view that refers to it is
    // gone.
    std::unique_ptr<model::SnapshotModel> m_snapshots;  // goes after the window
    std::unique_ptr<QWidget> m_window;
    // Owned by the window after addWidget. visit and revisit delete it explicitly.
    SystemView* m_view = nullptr;
    RecordingRevealer m_revealer;
    std::shared_ptr<std::vector<std::string>> m_lines;
    std::shared_ptr<Prompt> m_prompt = std::make_shared<Prompt>();
};

TEST_F(SystemViewTest, NothingIsListedBeforeASurveyFinishes) {
    auto source = std::make_shared<FixedSource>(fixtureSnapshots());
    // In both unfinished phases, a fresh visit must not call the source at all and must show no
    // capacity block.
    for (AppModel::ScanPhase phase : {AppModel::ScanPhase::idle, AppModel::ScanPhase::scanning}) {
        AppModelTestAccess::setScanPhase(*m_app, phase);
        visit(source);
        // Waiting for the background to go idle gives any listing that might have started time to
        // reach the source.
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        EXPECT_EQ(source->calls(), 0);
        EXPECT_FALSE(hasText(*m_view, QStringLiteral("Capacity")));
    }
    // The survey finishing while the screen is shown lists the snapshots.
    AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    // The shown view reacts to the phase change itself, without a new visit.
    ASSERT_TRUE(settled());
    EXPECT_EQ(source->calls(), 1);
    EXPECT_NE(button(*m_view, QStringLiteral("Thin 5 GB")), nullptr);
}

TEST_F(SystemViewTest, EachSnapshotStateHasItsOwnWords) {
    AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    SnapshotList failed;
    failed.available = true;
    failed.failure = "No permissions.";
    SnapshotList none;
    none.available = true;
    // A default list reads as no tool. A failure is shown after a fixed lead-in. An available but
    // empty list has nothing to thin. Only the fixture offers the thin button.
    struct Case {
        SnapshotList list;
        QString shown;
        bool thin;
    } cases[] = {
        {SnapshotList{}, QStringLiteral("No snapshot tool is set up"), false},
        {failed, QStringLiteral("Couldn't list the local snapshots: No permissions."), false},
        {none, QStringLiteral("No local snapshots. Nothing to thin."), false},
        {fixtureSnapshots(), QStringLiteral("doesn't report a size per snapshot"), true},
    };
    for (const Case& c : cases) {
        visit(std::make_shared<FixedSource>(c.list));
        ASSERT_TRUE(settled());
        EXPECT_TRUE(hasText(*m_view, c.shown)) << c.shown.toStdString() << "\n"
                                               << labelTexts(*m_view).join('\n').toStdString();
        EXPECT_EQ(button(*m_view, QStringLiteral("Thin 5 GB")) != nullptr, c.thin);
    }
    // The fixture's rows: kinds, a missing date, freeable and pinned.
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("no date")));
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("pinned")));
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("freeable")));
    QAbstractButton* pinned = button(*m_view, QStringLiteral("Delete snapshot 5"));
    ASSERT_NE(pinned, nullptr);
    EXPECT_FALSE(pinned->isEnabled());
    screenshot(QStringLiteral("system-snapshots"));
}

TEST_F(SystemViewTest, DeleteAndThinShowTheirOutputAndListAgain) {
    AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    auto source = std::make_shared<FixedSource>(fixtureSnapshots());
    // The admin answers with exit 0 and this output, which the page then shows.
    visit(source, 0, "Deleted snapshot 4.\n");
    ASSERT_TRUE(settled());
    QAbstractButton* remove = button(*m_view, QStringLiteral("Delete snapshot 4"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    // While the command runs, thin and delete are off.
    EXPECT_TRUE(m_view->snapshots().actionRunning());
    ASSERT_TRUE(settled());
    // The single line is the one FixedSource::deleteLine composed for snapshot 4.
    ASSERT_EQ(m_lines->size(), 1u);
    EXPECT_EQ(m_lines->front(), "delete 4");
    // Two listings: one on the visit and one after the command finished.
    EXPECT_EQ(source->calls(), 2);
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("Deleted snapshot 4.")));

    // Leaving and coming back: no output line, and a fresh listing.
    revisit();
    // Checked before settling: the new view starts without the previous visit's output.
    EXPECT_FALSE(hasText(*m_view, QStringLiteral("Deleted snapshot 4.")));
    ASSERT_TRUE(settled());
    // The revisit lists again, which makes the third call.
    EXPECT_EQ(source->calls(), 3);
}

// A command still waiting for the administrator when the user leaves keeps
// thin and delete off on the next visit, and what it said shows there once
// it ends.
TEST_F(SystemViewTest, ACommandStillRunningIsSeenByTheNextVisit) {
    AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    auto source = std::make_shared<FixedSource>(fixtureSnapshots());
    visit(source, 0, "Thinned.\n");
    ASSERT_TRUE(settled());
    // From here the thin command blocks in the admin's wait until answer() is called.
    m_prompt->hold();
    QAbstractButton* thin = button(*m_view, QStringLiteral("Thin 5 GB"));
    ASSERT_NE(thin, nullptr);
    QTest::mouseClick(thin, Qt::LeftButton);
    ASSERT_TRUE(m_view->snapshots().actionRunning());

    revisit();
    // Only loading is awaited, because settled() would also wait on the action the prompt keeps
    // blocked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view->snapshots().loading(); }, 30'000));
    tolm::test::settle();
    // The action state lives in the shared snapshot model, so the new view sees it.
    EXPECT_TRUE(m_view->snapshots().actionRunning());
    thin = button(*m_view, QStringLiteral("Thin 5 GB"));
    ASSERT_NE(thin, nullptr);
    EXPECT_FALSE(thin->isEnabled());

    m_prompt->answer();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("Thinned.")));
    // The command ran once; revisiting didn't start it again.
    EXPECT_EQ(m_lines->size(), 1u);
}

TEST_F(SystemViewTest, ActionsAreOffWhileOneRuns) {
    AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    visit(std::make_shared<FixedSource>(fixtureSnapshots()));
    ASSERT_TRUE(settled());
    QAbstractButton* thin = button(*m_view, QStringLiteral("Thin 5 GB"));
    ASSERT_NE(thin, nullptr);
    m_view->snapshots().thinAction();  // a command starts; the page is rebuilt
    // One turn of the event loop lets the rebuilt rows appear before they are inspected.
    QTest::qWait(0);
    for (QAbstractButton* b : m_view->findChildren<QAbstractButton*>()) {
        if (b->text() == QStringLiteral("Thin 5 GB") || b->accessibleName().startsWith("Delete snapshot")) {
            // Buttons hidden within the view are skipped. Every visible thin or delete button must
            // be disabled.
            if (b->isVisibleTo(m_view)) {
                EXPECT_FALSE(b->isEnabled()) << b->accessibleName().toStdString();
            }
        }
    }
    // Lets the command finish before teardown.
    ASSERT_TRUE(settled());
}

TEST_F(SystemViewTest, CapacityFiguresAndTheirAbsence) {
    AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    // An empty list still shows capacity, which comes from the app model's volume set in SetUp, so
    // no settling is needed first.
    visit(std::make_shared<FixedSource>(SnapshotList{}));
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("500 GB")));  // total
    // Traced from SetUp: 500 − 120 = 380 GB used, and 126 − 120 = 6 GB reserved.
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("380 GB")));  // used
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("120 GB")));  // free
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("6 GB")));    // reserved
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("Reserved space is kept back")));
    AppModelTestAccess::setVolume(*m_app, std::nullopt);
    // The view updates on the model's change after one turn of the event loop.
    QTest::qWait(0);
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("Volume capacity unavailable.")));
    EXPECT_FALSE(hasText(*m_view, QStringLiteral("500 GB")));
    ASSERT_TRUE(settled());
    screenshot(QStringLiteral("system-no-tool"));
}

TEST_F(SystemViewTest, BlockedFoldersLineOnlyForOneOrMore) {
    AppModelTestAccess::setScanPhase(*m_app, AppModel::ScanPhase::finished);
    visit(std::make_shared<FixedSource>(SnapshotList{}));
    // With zero blocked paths there is no line, matching blockedFoldersText(0) being empty.
    EXPECT_FALSE(hasText(*m_view, QStringLiteral("folders skipped")));
    AppModelTestAccess::setBlockedPaths(*m_app, 1);
    QTest::qWait(0);
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("1 folder skipped during the scan — normal.")));
    ASSERT_TRUE(settled());
}

// Disk images come from a real survey: an .iso and a .qcow2 of over 50 MB.
TEST_F(SystemViewTest, DiskImagesFromARealSurveyWithShowInFolder) {
    test::TempTree tree;
    tree.file("Downloads/installer.iso", 51'000'000);
    tree.file("VMs/disk.qcow2", 52'000'000);
    // A small file that isn't a disk image.
    tree.file("notes.txt", 10);
    auto backend = model::test::inertBackend();
    // A fresh model on the inert backend, so the scan below is the only survey it knows.
    m_app = std::make_unique<AppModel>(backend);
    visit(std::make_shared<FixedSource>(SnapshotList{}));
    // Before a survey finishes, the section is absent.
    EXPECT_FALSE(hasText(*m_view, QStringLiteral("Disk images & VMs")));
    m_app->settings().setScanRoots({tree.path()});
    m_app->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->scanPhase() == AppModel::ScanPhase::finished; }, 60000));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("Disk images & VMs")));
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("installer.iso")));
    EXPECT_TRUE(hasText(*m_view, QStringLiteral("disk.qcow2")));
    QAbstractButton* reveal = nullptr;
    for (QAbstractButton* b : m_view->findChildren<QAbstractButton*>())
        if (b->accessibleName() == QStringLiteral("Show in Folder") && !reveal) reveal = b;
    ASSERT_NE(reveal, nullptr);
    QTest::mouseClick(reveal, Qt::LeftButton);
    ASSERT_EQ(m_revealer.revealed.size(), 1u);
    EXPECT_EQ(m_revealer.revealed[0], tree.path("VMs/disk.qcow2"));  // the larger one comes first
    EXPECT_FALSE(hasText(*m_view, QStringLiteral("no file manager answered")));

    // No file manager answers: the message line under the header says so.
    m_revealer.noFileManager = true;
    QTest::mouseClick(reveal, Qt::LeftButton);
    const QString said = ui::revealFailureMessage(tree.path("VMs/disk.qcow2"));
    // The message is awaited with qWaitFor rather than checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasText(*m_view, said); }));
    screenshot(QStringLiteral("system-show-in-folder-failed"));
}

}  // namespace
}  // namespace tolm::screens
