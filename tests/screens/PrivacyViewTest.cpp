/*
 * Checks the Privacy screen's view against a PrivacyModel built on a faked home: the scan phases,
 * the default ticks and the selected figure, clearing to the Trash, and the locks a running
 * browser or another removal puts on rows. Failed or changed moves and the busy state while a
 * clear is held are covered too, with screenshots in both palettes. The fixture places the traces,
 * builds the model on the fake backend and wraps the view in a themed window. Each test then
 * clicks widgets and reads back both widget state and what still exists on disk. The process list,
 * failing paths, the held Trash and the measuring gate come from FakePrivacyHome and are set by
 * each test before or during its clicks.
 */
#include "screens/manage/PrivacyView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/ModelTestSupport.h"
#include "model/ModuleModels.h"
#include "model/PrivacyModel.h"
#include "screens/manage/PrivacyRow.h"
#include "screens/manage/PrivacyScreen.h"
#include "screens/manage/PrivacyText.h"
#include "support/BackgroundIdle.h"
#include "support/FakePrivacyHome.h"
#include "support/ModelTestAccess.h"
#include "support/RemovalOutcomes.h"
#include "support/Screenshot.h"
#include "support/TempHome.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/ThemedLabel.h"

using tolm::model::PrivacyModelTestAccess;

using namespace tolm;
using namespace tolm::screens;
using model::PrivacyModel;

namespace {

// Decimal megabyte, so figures add up as the labels show them: the two caches ticked by default
// give 300 + 40 = 340 MB.
constexpr qint64 kMB = 1'000'000;

// The fixture home of the Privacy tests (a few browsers' traces with faked
// sizes, a process list the test sets, a measure the test can hold back, a
// Trash that moves for real unless a path is set to fail, at once or when
// the test lets it go on) in a fresh data folder.
class PrivacyViewTest : public model::test::FreshDataHome, protected tolm::test::FakePrivacyHome {
protected:
    // The fixture's folders exist before the model is made; the model is given only the fake
    // backend.
    void SetUp() override {
        FreshDataHome::SetUp();
        // The reason a path set to fail reports, which the tests look for in the message line.
        failure = "Operation not permitted";
        placeTraces();
        m_model = std::make_unique<PrivacyModel>(backend());
    }
    // The fixture's traces, again after a clear.
    void placeTraces() {
        // Sizes: Firefox caches 300 MB, Chrome caches 40 MB, History 5 MB, Cookies 2 MB, recent
        // items 12,000 bytes (shown as "12 KB").
        place("/.cache/mozilla/firefox/", 300 * kMB);
        place("/.cache/google-chrome/", 40 * kMB);
        place("/.config/google-chrome/Default/History", 5 * kMB);
        place("/.config/google-chrome/Default/Network/Cookies", 2 * kMB);
        place("/.local/share/recently-used.xbel", 12'000);
    }
    void TearDown() override {
        // A measure a test left held back is let go first, so nothing waits on it while the window
        // and model are torn down.
        measuring.open();
        // The view holds a reference to the model, so the window that owns the view goes before
        // the model does.
        m_window.reset();
        m_model.reset();
        FreshDataHome::TearDown();
    }

    // Builds a fresh top-level window each call, replacing any earlier one; the view is parented
    // to it, and the wait for exposure lets the visibility checks hold.
    PrivacyView& show(bool dark = true) {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new PrivacyView(*m_model, m_window.get());
        layout->addWidget(m_view);
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        m_window->resize(900, 640);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_view;
    }

    // Presses the hero's button and waits for the rows.
    void scan(PrivacyView& view) {
        QTest::mouseClick(view.scaffold()->hero()->scanButton(), Qt::LeftButton);
        // Waits up to 10 s for the model to stop loading; a failed ASSERT here returns only from
        // this helper, not from the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_model->loading(); }, 10'000));
    }

    // Linear search by trace ID; nullptr when the trace has no row, for example after it was
    // cleared.
    PrivacyRow* row(const QString& id) const {
        for (PrivacyRow* r : m_view->rows())
            if (r->traceID() == id) return r;
        return nullptr;
    }

    std::vector<QString> rowIDs() const {
        std::vector<QString> ids;
        for (PrivacyRow* r : m_view->rows()) ids.push_back(r->traceID());
        return ids;
    }

    // A row counts as dimmed only through an opacity effect below 1; a row with no effect is not
    // dimmed.
    static bool dimmed(const PrivacyRow* r) {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(r->graphicsEffect());
        return effect != nullptr && effect->opacity() < 1.0;
    }

    QString screenshot(const QString& name) { return tolm::test::saveScreenshot(m_window.get(), name); }

    // Replaced by tests that rebuild the model; the window must be reset first because the view
    // refers to it.
    std::unique_ptr<PrivacyModel> m_model;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through Qt parenting, never deleted here.
    PrivacyView* m_view = nullptr;
};

}  // namespace

// The pure text helpers and a bare PrivacyRow, with no window or model behind them.
TEST(PrivacyText, Lines) {
    PrivacyModel::Trace chrome{"Chrome", "History", {"/home/u/.config/google-chrome/Default/History"}, {5}, 5, {}};
    PrivacyModel::Trace firefox{"Firefox", "Caches", {}, {}, 0, {}};
    EXPECT_EQ(privacyTraceTitle(chrome), QStringLiteral("Chrome \u2014 History"));
    EXPECT_EQ(privacyRunningNote(firefox), "quit Firefox to clear safely");
    EXPECT_EQ(privacyPathTexts(chrome, "/home/u"), QStringList{"~/.config/google-chrome/Default/History"});
    EXPECT_EQ(privacyPathTexts(firefox, "/home/u"), QStringList{});
    // A trace in two places names both, in the table's order.
    PrivacyModel::Trace caches{
        "Chrome", "Caches", {"/home/u/.cache/google-chrome", "/home/u/.config/google-chrome/Default/Cache"},
        {3, 4},   7,        {}};
    EXPECT_EQ(privacyPathTexts(caches, "/home/u"),
              (QStringList{"~/.cache/google-chrome", "~/.config/google-chrome/Default/Cache"}));
    // Only a path under the home folder is shortened.
    for (const char* home : {"/home/us", "/home/u/.cache", "", "/"}) {
        EXPECT_EQ(privacyPathTexts(chrome, home), QStringList{"/home/u/.config/google-chrome/Default/History"}) << home;
    }
    // A home given with a trailing slash still shortens its paths to "~/…".
    EXPECT_EQ(privacyPathTexts(chrome, "/home/u/"), QStringList{"~/.config/google-chrome/Default/History"});
    // A trace with two paths: the first becomes the detail line, every further one a line of its
    // own in morePaths.
    PrivacyRow row(caches, "/home/u", false, false);
    ASSERT_EQ(row.morePaths().size(), 1u);
    EXPECT_EQ(row.detail()->text(), "~/.cache/google-chrome");
    EXPECT_EQ(row.morePaths()[0]->text(), "~/.config/google-chrome/Default/Cache");
    // The tooltip keeps the whole path.
    EXPECT_EQ(row.detail()->toolTip(), "/home/u/.cache/google-chrome");
    EXPECT_EQ(row.morePaths()[0]->toolTip(), "/home/u/.config/google-chrome/Default/Cache");
    // Zero is spelled out as bytes; 305 * kMB is shown as "305 MB".
    EXPECT_EQ(privacySelectedText(0), "0 bytes selected");
    EXPECT_EQ(privacySelectedText(305 * kMB), "305 MB selected");
    // No skipped traces gives an empty message; otherwise the titles are joined in the order
    // given.
    EXPECT_EQ(privacySkippedMessage({}), "");
    EXPECT_EQ(privacySkippedMessage({firefox, chrome}),
              QStringLiteral("Kept while the browser runs: Firefox \u2014 Caches, Chrome \u2014 History."));
}

TEST_F(PrivacyViewTest, ScanTickAndClear) {
    PrivacyView& view = show();
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::idle);

    // Holding the measure back keeps the phase at scanning long enough to be seen; opening it lets
    // the scan reach results.
    measuring.close();
    QTest::mouseClick(view.scaffold()->hero()->scanButton(), Qt::LeftButton);
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::scanning);
    measuring.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.scaffold()->phase() == ui::ModulePhase::results; }, 10'000));

    // Rows follow the table's order, and only the two caches are ticked by default.
    EXPECT_EQ(rowIDs(), (std::vector<QString>{"FirefoxCaches", "ChromeCaches", "ChromeHistory", "ChromeCookies",
                                              "SystemRecent items"}));
    EXPECT_TRUE(row("FirefoxCaches")->tick()->isChecked());
    EXPECT_TRUE(row("ChromeCaches")->tick()->isChecked());
    EXPECT_FALSE(row("ChromeHistory")->tick()->isChecked());
    EXPECT_EQ(row("ChromeHistory")->title()->text(), QStringLiteral("Chrome \u2014 History"));
    // Under the home folder the traces were found in: "~/…".
    EXPECT_EQ(row("ChromeHistory")->detail()->text(), "~/.config/google-chrome/Default/History");
    EXPECT_EQ(row("ChromeHistory")->detail()->toolTip(),
              QString::fromStdString(at("/.config/google-chrome/Default/History")));
    // Only the second cookie location exists, so it is the path shown.
    EXPECT_EQ(row("ChromeCookies")->detail()->text(), "~/.config/google-chrome/Default/Network/Cookies");
    EXPECT_EQ(row("ChromeHistory")->size()->text(), "5 MB");
    EXPECT_EQ(view.selectedLabel()->text(), "340 MB selected");
    EXPECT_TRUE(view.clearButton()->isEnabled());

    QTest::mouseClick(row("FirefoxCaches")->tick(), Qt::LeftButton);
    // Unticking Firefox's 300 MB leaves Chrome's 40 MB.
    EXPECT_EQ(view.selectedLabel()->text(), "40 MB selected");
    QTest::mouseClick(row("ChromeHistory")->tick(), Qt::LeftButton);
    QTest::mouseClick(row("SystemRecent items")->tick(), Qt::LeftButton);
    // 40 MB + 5 MB of History + 12,000 bytes of recent items = 45.012 MB, shown as "45 MB".
    EXPECT_EQ(view.selectedLabel()->text(), "45 MB selected");

    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    // The three ticked traces are moved and their rows go; the unticked Firefox caches and Chrome
    // cookies stay.
    EXPECT_EQ(rowIDs(), (std::vector<QString>{"FirefoxCaches", "ChromeCookies"}));
    EXPECT_FALSE(row("FirefoxCaches")->tick()->isChecked());
    EXPECT_EQ(view.selectedLabel()->text(), "0 bytes selected");
    EXPECT_FALSE(view.clearButton()->isEnabled());
    EXPECT_FALSE(view.message()->isVisible());
    EXPECT_FALSE(exists("/.cache/google-chrome"));
    EXPECT_FALSE(exists("/.config/google-chrome/Default/History"));
    EXPECT_FALSE(exists("/.local/share/recently-used.xbel"));
    EXPECT_TRUE(exists("/.cache/mozilla/firefox"));
    // The move is real: the recent-items file lands in the home Trash folder's files.
    EXPECT_TRUE(std::filesystem::exists(engine::homeTrashFolder() + "/files/recently-used.xbel"));

    // A press with nothing ticked does nothing.
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    EXPECT_EQ(rowIDs().size(), 2u);
}

TEST_F(PrivacyViewTest, ClearingEverythingLeavesNoTraces) {
    PrivacyView& view = show();
    scan(view);
    // Ticks every row that is not yet ticked, so the clear takes all traces.
    for (PrivacyRow* r : view.rows())
        if (!r->tick()->isChecked()) QTest::mouseClick(r->tick(), Qt::LeftButton);
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(view.rows().empty());
    ASSERT_TRUE(view.emptyState()->isVisible());
    EXPECT_EQ(view.emptyState()->title(), "No traces");
    EXPECT_EQ(view.emptyState()->description(), "No browser caches or histories to clear.");
    // With every row gone the phase stays at results and the empty state replaces the list, with
    // the hero hidden.
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::results);
    EXPECT_FALSE(view.scaffold()->hero()->isVisible());
}

TEST_F(PrivacyViewTest, ARunningBrowserIsDimmedLockedAndKept) {
    // "Firefox-ESR" counts as Firefox running, while "systemd" must not count as the System
    // trace's program.
    processes = {"systemd", "Firefox-ESR"};
    PrivacyView& view = show();
    scan(view);
    PrivacyRow* firefox = row("FirefoxCaches");
    ASSERT_NE(firefox, nullptr);
    EXPECT_TRUE(firefox->running());
    EXPECT_TRUE(dimmed(firefox));
    EXPECT_FALSE(firefox->tick()->isEnabled());
    // A running browser's trace keeps its tick but is dimmed and locked, and its path line gives
    // way to the quit note.
    EXPECT_TRUE(firefox->tick()->isChecked());
    EXPECT_EQ(firefox->detail()->text(), "quit Firefox to clear safely");
    // systemd is not "System": the recent-files row stays live.
    EXPECT_FALSE(row("SystemRecent items")->running());
    EXPECT_FALSE(dimmed(row("SystemRecent items")));
    EXPECT_TRUE(row("SystemRecent items")->tick()->isEnabled());

    // Chrome starts while the screen is open: the press checks again.
    processes.push_back("chrome");
    // The press looks at the processes again; Chrome's caches, ticked by default, are now kept
    // along with Firefox's.
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(view.message()->isVisible());
    EXPECT_EQ(view.message()->text(),
              QStringLiteral("Kept while the browser runs: Firefox \u2014 Caches, Chrome \u2014 Caches."));
    EXPECT_TRUE(exists("/.cache/mozilla/firefox/data_0"));
    EXPECT_TRUE(exists("/.cache/google-chrome/data_0"));
    EXPECT_TRUE(row("ChromeCaches")->running());
    EXPECT_FALSE(row("ChromeCaches")->tick()->isChecked());
    // Firefox's caches stay ticked but locked while it runs, and Chrome's tick is dropped, so
    // nothing counts: 0 bytes.
    EXPECT_EQ(view.selectedLabel()->text(), "0 bytes selected");
}

// The footer promises what a clear will move: a running browser's ticked
// caches stay where they are, so their bytes are not in it.
TEST_F(PrivacyViewTest, TheSelectedFigureLeavesOutARunningBrowsersTraces) {
    processes = {"chrome"};
    PrivacyView& view = show();
    scan(view);
    ASSERT_TRUE(row("ChromeCaches")->running());
    EXPECT_TRUE(row("ChromeCaches")->tick()->isChecked());
    // 340 MB less Chrome's 40 MB of running caches.
    EXPECT_EQ(view.selectedLabel()->text(), "300 MB selected");
    // Chrome quits: its caches count again at the next look.
    processes.clear();
    // The new look at the processes arrives later, hence the wait for the label.
    m_model->refreshRunning();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.selectedLabel()->text() == "340 MB selected"; }, 10'000))
        << view.selectedLabel()->text().toStdString();
}

TEST_F(PrivacyViewTest, AFailedMoveKeepsTheRowAndSaysSo) {
    // Only Chrome's caches fail, so Firefox's are moved while the Chrome row stays.
    failing = {at("/.cache/google-chrome")};
    PrivacyView& view = show();
    scan(view);
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    EXPECT_EQ(rowIDs(), (std::vector<QString>{"ChromeCaches", "ChromeHistory", "ChromeCookies", "SystemRecent items"}));
    EXPECT_TRUE(view.message()->isVisible());
    EXPECT_TRUE(view.message()->text().contains("Operation not permitted"));
    EXPECT_TRUE(view.message()->text().contains("~/.cache/google-chrome")) << view.message()->text().toStdString();
    // The message shows the path shortened to "~/…" and never the full home path, in plain text so
    // a path cannot be read as markup.
    EXPECT_FALSE(view.message()->text().contains(QString::fromStdString(home())));
    EXPECT_EQ(view.message()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(exists("/.cache/mozilla/firefox"));
}

TEST_F(PrivacyViewTest, ScreenshotsWithARunningBrowser) {
    processes = {"chrome"};
    for (const bool dark : {true, false}) {
        // The window goes before the model is replaced, since the view refers to the old model.
        m_window.reset();
        // Traces are not placed again, so the light pass scans without the Firefox caches the dark
        // pass moved.
        m_model = std::make_unique<PrivacyModel>(backend());
        PrivacyView& view = show(dark);
        scan(view);
        ASSERT_TRUE(row("ChromeCaches")->running());
        // Background work is let settle before each capture.
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        const QString before = screenshot("privacy" + suffix);
        ASSERT_FALSE(before.isEmpty());
        std::printf("screenshot: %s\n", qPrintable(before));
        // After a clear: Chrome's ticked cache kept and named, nothing ticked.
        QTest::mouseClick(view.clearButton(), Qt::LeftButton);
        ASSERT_TRUE(view.message()->isVisible());
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        const QString after = screenshot("privacy-cleared" + suffix);
        ASSERT_FALSE(after.isEmpty());
        std::printf("screenshot: %s\n", qPrintable(after));
    }
}

// While a clear runs its rows are busy (a turning spinner, the tick box
// locked) and "Clear traces" waits; the rows, the figure and the message line
// change only once the outcome is in.
TEST_F(PrivacyViewTest, ClearingShowsItsRowsBusyUntilTheOutcomeIsIn) {
    failing = {at("/.cache/google-chrome")};
    PrivacyView& view = show();
    scan(view);
    // Adding History ticks 300 + 40 + 5 = 345 MB.
    QTest::mouseClick(row("ChromeHistory")->tick(), Qt::LeftButton);
    ASSERT_EQ(view.selectedLabel()->text(), "345 MB selected");
    // The Trash now holds the work it is handed until finishTrash, so the in-between state can be
    // checked.
    holdTrash = true;
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    // One handover carries the whole clear, not one per trace.
    ASSERT_EQ(handedOver.size(), 1u);

    const std::set<QString> busy = {"FirefoxCaches", "ChromeCaches", "ChromeHistory"};
    for (PrivacyRow* r : view.rows()) {
        const bool expected = busy.contains(r->traceID());
        SCOPED_TRACE(r->traceID().toStdString());
        EXPECT_EQ(r->busy(), expected);
        EXPECT_EQ(r->spinner()->isVisible(), expected);
        EXPECT_EQ(r->tick()->isEnabled(), !expected);
    }
    EXPECT_FALSE(view.clearButton()->isEnabled());
    EXPECT_EQ(rowIDs(), (std::vector<QString>{"FirefoxCaches", "ChromeCaches", "ChromeHistory", "ChromeCookies",
                                              "SystemRecent items"}));
    // While held, the figure, the sizes, the files and the hidden message stay as they were before
    // the press.
    EXPECT_EQ(view.selectedLabel()->text(), "345 MB selected");
    EXPECT_EQ(row("ChromeCaches")->size()->text(), "40 MB");
    EXPECT_TRUE(exists("/.cache/mozilla/firefox/data_0"));
    EXPECT_FALSE(view.message()->isVisible());

    // Another row may be ticked meanwhile, but no second clear starts.
    QTest::mouseClick(row("SystemRecent items")->tick(), Qt::LeftButton);
    EXPECT_TRUE(row("SystemRecent items")->tick()->isChecked());
    EXPECT_FALSE(view.clearButton()->isEnabled());
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    // The disabled button ignores the press, so no second handover happens.
    EXPECT_EQ(handedOver.size(), 1u);

    finishTrash();
    // Firefox's caches and History are gone; Chrome's caches stay because their move failed, and
    // the recent items, ticked during the wait, stay unmoved.
    EXPECT_EQ(rowIDs(), (std::vector<QString>{"ChromeCaches", "ChromeCookies", "SystemRecent items"}));
    for (PrivacyRow* r : view.rows()) {
        EXPECT_FALSE(r->busy());
        EXPECT_FALSE(r->spinner()->isVisible());
    }
    EXPECT_TRUE(row("ChromeCaches")->tick()->isEnabled());
    EXPECT_FALSE(row("ChromeCaches")->tick()->isChecked());
    EXPECT_TRUE(row("SystemRecent items")->tick()->isChecked());
    // Only the 12,000 bytes of recent items are ticked now, shown as "12 KB".
    EXPECT_EQ(view.selectedLabel()->text(), "12 KB selected");
    EXPECT_TRUE(view.clearButton()->isEnabled());
    EXPECT_TRUE(view.message()->isVisible());
    EXPECT_TRUE(view.message()->text().contains("Operation not permitted"));
    EXPECT_FALSE(exists("/.cache/mozilla/firefox"));
    EXPECT_FALSE(exists("/.config/google-chrome/Default/History"));
    EXPECT_TRUE(exists("/.cache/google-chrome/data_0"));
}

// Another screen's removal or clean-up (the register of removals under way)
// holds a folder inside one trace and the folder holding others: the traces
// inside what it holds are busy too, their ticks locked, their spinners
// named for how it goes, until it is over; the trace that only holds a busy
// folder keeps its row as usual.
TEST_F(PrivacyViewTest, ATraceAnotherRemovalHoldsIsBusyToo) {
    PrivacyView& view = show();
    scan(view);
    const struct {
        model::RemovalMode mode;
        const char* spinner;
    } cases[] = {{model::RemovalMode::trash, "Moving to the Trash"},
                 {model::RemovalMode::permanent, "Deleting permanently"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spinner);
        // The claimed Firefox subfolder lies inside the Firefox caches trace, and the claimed
        // ~/.config holds the Chrome History and Cookies traces.
        const auto ticket =
            removals.claim({{at("/.cache/mozilla/firefox/cache2"), {}}, {at("/.config"), {}}}, c.mode).ticket;
        const std::set<QString> busy = {"ChromeHistory", "ChromeCookies"};
        for (PrivacyRow* r : view.rows()) {
            SCOPED_TRACE(r->traceID().toStdString());
            EXPECT_EQ(r->busy(), busy.contains(r->traceID()));
            EXPECT_EQ(r->tick()->isEnabled(), !busy.contains(r->traceID()));
            if (r->busy()) EXPECT_EQ(r->spinner()->accessibleName(), QString::fromUtf8(c.spinner));
        }
        // Another screen's claim makes rows busy without the model counting it as its own clear.
        EXPECT_FALSE(m_model->clearing());
        // Releasing the ticket returns every row to not busy.
        removals.release(ticket);
        for (PrivacyRow* r : view.rows()) EXPECT_FALSE(r->busy()) << r->traceID().toStdString();
    }
}

// The folder listed is swapped for another before the clear: the newcomer
// stays, the row stays and the line says why.
TEST_F(PrivacyViewTest, AFolderSwappedInSinceTheScanStaysAndTheLineSaysWhy) {
    PrivacyView& view = show();
    scan(view);
    const std::string cache = at("/.cache/google-chrome");
    // The listed folder is renamed away and a new one with a data_0 file takes its path.
    std::filesystem::rename(cache, at("/.cache/google-chrome-listed"));
    std::filesystem::create_directories(cache);
    std::ofstream(cache + "/data_0") << "newcomer";
    // Unticking Firefox leaves Chrome's caches as the only trace ticked, so only it is tried.
    QTest::mouseClick(row("FirefoxCaches")->tick(), Qt::LeftButton);
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    EXPECT_EQ(rowIDs(), (std::vector<QString>{"FirefoxCaches", "ChromeCaches", "ChromeHistory", "ChromeCookies",
                                              "SystemRecent items"}));
    EXPECT_EQ(view.message()->text().toStdString(),
              "~/.cache/google-chrome was not moved to the Trash: it has changed since it was listed.");
    // Neither the newcomer nor the renamed original is moved.
    EXPECT_TRUE(exists("/.cache/google-chrome/data_0"));
    EXPECT_TRUE(exists("/.cache/google-chrome-listed/data_0"));
    EXPECT_TRUE(exists("/.cache/mozilla/firefox/data_0"));
}

// A browser started since the last visit shows once the screen's look at
// the running programs is in.
TEST_F(PrivacyViewTest, ABrowserStartedSinceTheLastVisitShowsOnReturn) {
    PrivacyView& view = show();
    scan(view);
    ASSERT_FALSE(row("ChromeCaches")->running());
    // Showing the window again sets off a fresh look at the running programs; its answer comes
    // later, hence the wait.
    m_window->hide();
    processes = {"chrome"};
    m_window->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("ChromeCaches")->running(); }, 10'000));
    EXPECT_TRUE(dimmed(row("ChromeCaches")));
    // 340 MB less Chrome's 40 MB of running caches.
    EXPECT_EQ(view.selectedLabel()->text(), "300 MB selected");
}

// What the user sees while a clear runs and once it is done (one location
// failed to move), in both palettes.
TEST_F(PrivacyViewTest, ScreenshotsWhileClearingAndAfter) {
    failing = {at("/.cache/google-chrome")};
    for (const bool dark : {true, false}) {
        m_window.reset();
        // Placed again each pass, because the dark pass moved Firefox's caches; Chrome's failed
        // move leaves its own in place.
        placeTraces();
        m_model = std::make_unique<PrivacyModel>(backend());
        PrivacyView& view = show(dark);
        scan(view);
        holdTrash = true;
        QTest::mouseClick(view.clearButton(), Qt::LeftButton);
        ASSERT_NE(row("FirefoxCaches"), nullptr);
        ASSERT_TRUE(row("FirefoxCaches")->busy());
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        const QString busy = screenshot("privacy-clearing" + suffix);
        ASSERT_FALSE(busy.isEmpty());
        std::printf("screenshot: %s\n", qPrintable(busy));
        holdTrash = false;
        finishTrash();
        ASSERT_TRUE(view.message()->isVisible());
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        const QString after = screenshot("privacy-clearing-done" + suffix);
        ASSERT_FALSE(after.isEmpty());
        std::printf("screenshot: %s\n", qPrintable(after));
    }
}

// The factory's view follows the application's own privacy model, not the fixture's.
TEST_F(PrivacyViewTest, TheScreenFactoryBuildsTheViewOnTheApplicationsModel) {
    model::AppModel app;
    std::unique_ptr<QWidget> built(makePrivacyScreen(app));
    auto* view = dynamic_cast<PrivacyView*>(built.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->scaffold()->phase(), ui::ModulePhase::idle);
    // Marking that model as scanned moves the view to results; the view was never shown, so the
    // empty state is checked with isVisibleTo.
    PrivacyModelTestAccess::setHasScanned(*app.modules().privacy(), true);
    EXPECT_EQ(view->scaffold()->phase(), ui::ModulePhase::results);
    EXPECT_TRUE(view->emptyState()->isVisibleTo(view));
}
