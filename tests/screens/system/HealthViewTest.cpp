/*
 * Tests the health screen widget against a fake machine: a fake file tree holding /proc and
 * power-supply files, a counter of CPU samples, and an administrator runner that blocks at a gate.
 * The fixture builds an app model whose removals wait at a second gate and whose process snapshot
 * returns the test's list of running programs. show() puts a health model over the machine's
 * backend and the app's shared maintenance model into a themed window. Tests then drive refreshes,
 * clicks and gates, and check the gauges, grade, buttons, result line, popover and screenshots.
 * Each gate lets a test see the busy state before the work is let through.
 */
#include "screens/system/HealthView.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/AppModel.h"
#include "model/HealthModel.h"
#include "model/MaintenanceModel.h"
#include "model/ModelTestSupport.h"
#include "model/ModuleModels.h"
#include "model/QuickCleanup.h"
#include "screens/ContrastAudit.h"
#include "screens/system/HealthGradeScale.h"
#include "screens/system/TuneView.h"
#include "support/FakeTree.h"
#include "support/ModelTestAccess.h"
#include "support/ReclaimFixtures.h"
#include "support/Screenshot.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/FadingLabel.h"
#include "ui/widgets/ModuleProgressBar.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/RingGauge.h"
#include "ui/widgets/ThemedLabel.h"

using tolm::model::AppModelTestAccess;
using tolm::model::MaintenanceModelTestAccess;

namespace tolm::screens {
namespace {

using Phase = model::AppModel::ScanPhase;

// A gate a fake background job waits at until the test opens it.
class Gate {
public:
    // Blocks until open() has run. The predicate covers spurious wakeups and an open() that came
    // first, in which case this returns at once.
    void wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Sets the flag under the lock before notifying, so a waiter cannot miss it. The flag is never
    // cleared, so every later wait() also passes at once.
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// A fixture machine below a fake tree, a fake administrator runner held at
// a gate, and a count of CPU samples (one per refresh).
struct Machine {
    test::FakeTree tree;
    Gate gate;
    // Bumped by the wrapped sampleCPU in backend(), so it counts refreshes of the vitals.
    int samples = 0;
    // What runAdmin hands back once the gate is open.
    std::string answer = "done";

    // Memory is 16000000 kB total with 6000000 kB available, so 62.5 % used. With a battery,
    // capacity is 40 % and discharging, and the mains supply is offline.
    explicit Machine(bool battery) {
        tree.write("/proc/stat", "cpu  100 0 0 900\n");
        tree.write("/proc/meminfo", "MemTotal: 16000000 kB\nMemAvailable: 6000000 kB\n");
        if (battery) {
            tree.write("/sys/class/power_supply/BAT0/type", "Battery\n");
            tree.write("/sys/class/power_supply/BAT0/capacity", "40\n");
            tree.write("/sys/class/power_supply/BAT0/status", "Discharging\n");
            tree.write("/sys/class/power_supply/AC/type", "Mains\n");
            tree.write("/sys/class/power_supply/AC/online", "0\n");
        }
    }
    // Starts from the system backend rooted at the fake tree. It counts CPU samples, fixes the
    // volume figures (or gives none when volume is false) and fixes the awake time. 274000 s is 3
    // days (259200 s) plus 14800 s, which is shown as "3d 4h".
    model::HealthModel::Backend backend(bool volume = true) {
        model::HealthModel::Backend backend = model::HealthModel::Backend::system(tree.root());
        // The original sampler is copied out first, so the replacement lambda calls it rather than
        // itself.
        auto sample = backend.sampleCPU;
        backend.sampleCPU = [this, sample](const std::optional<services::CPUTicks>& previous) {
            ++samples;
            return sample(previous);
        };
        backend.readVolume = [volume](const std::string&) {
            if (!volume) return std::optional<services::VolumeInfo>();
            return std::optional<services::VolumeInfo>(
                services::VolumeInfo{500'000'000'000, 180'000'000'000, 190'000'000'000});
        };
        backend.awakeSeconds = [] { return 274000.0; };
        return backend;
    }
    // runAdmin holds every administrator command at the gate. Rooting at the fake tree is what the
    // tests rely on when they write or omit the resolver socket under it.
    model::MaintenanceModel::Backend maintenance() {
        model::MaintenanceModel::Backend backend;
        backend.runAdmin = [this](std::string_view) {
            gate.wait();
            return answer;
        };
        backend.root = tree.root();
        return backend;
    }
};

// Each test runs with a fresh data home. The app model comes from an inert backend with fixed
// volume figures, removals held at m_cleanGate, and a process snapshot built from m_running.
class HealthViewTest : public model::test::FreshDataHome {
protected:
    void SetUp() override {
        FreshDataHome::SetUp();
        m_backend = model::test::inertBackend();
        m_backend.readVolumeInfo = [](const std::string&) {
            return std::optional<services::VolumeInfo>(
                services::VolumeInfo{500'000'000'000, 180'000'000'000, 190'000'000'000});
        };
        m_backend.remove = [this](const tolm::engine::ListedItem& listed, model::RemovalMode,
                                  const model::RemovalRules&) {
            const std::string& path = listed.path;
            // Keeps a quick clean-up running until the test opens the gate, so its running and
            // disabled states can be checked.
            m_cleanGate.wait();
            return model::test::removedOutcome(path);
        };
        // Reads m_running at each call, so a test sets the running programs before the first look
        // is taken.
        m_backend.takeSnapshot = [this] { return engine::ProcessSnapshot(m_running); };
        m_app = std::make_unique<model::AppModel>(m_backend);
    }
    // The clean gate is opened first so any worker blocked in a removal can return. The window,
    // which owns the view, goes before the health and app models, because the view holds
    // references to both.
    void TearDown() override {
        m_cleanGate.open();
        m_window.reset();
        m_health.reset();
        m_app.reset();
        FreshDataHome::TearDown();
    }

    // Builds a new window, which destroys any previous one and its view, and points the shared
    // maintenance model at this machine's gated runner. It then builds a health model on that
    // maintenance model, adds the view, applies the palette and waits until the window is exposed.
    // The view is owned by the window through the layout.
    HealthView* show(Machine& machine, bool volume = true, bool dark = true) {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        MaintenanceModelTestAccess::setBackend(*m_app->modules().maintenance(), machine.maintenance());
        m_health = std::make_unique<model::HealthModel>(machine.backend(volume), m_app->home(),
                                                        *m_app->modules().maintenance());
        // The help callback records each requested topic in m_help.
        auto* view = new HealthView(*m_app, *m_health, [this](model::Screen topic) { m_help.push_back(topic); });
        layout->addWidget(view);
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        m_window->resize(900, 1100);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return view;
    }

    // Returns the saved file's path; tests treat an empty path as a failed save.
    QString screenshot(const QString& name) { return tolm::test::saveScreenshot(m_window.get(), name); }

    // Waits until nothing on the view moves: no gauge sweeps, the grade line
    // does not fade.
    static bool atRest(const HealthView& view) {
        // Gives up after 30 s and returns false, so callers assert on it.
        return QTest::qWaitFor(
            [&] {
                const std::vector<ui::RingGauge*> gauges = view.shownGauges();
                return !view.gradeLine()->isFading() &&
                       std::none_of(gauges.begin(), gauges.end(),
                                    [](const ui::RingGauge* g) { return g->isAnimating(); });
            },
            30'000);
    }

    // Waits until the quick clean-up's look at the running programs is in.
    void settleOffer() {
        // An ASSERT inside a helper returns only from the helper; the test itself goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->quickCleanup().lookingAtRunning(); }, 10'000));
    }

    // Tests that change these hooks build a new AppModel from them afterward.
    model::AppModel::Backend m_backend;
    std::vector<engine::ProcessEntry> m_running;  // the programs the backend's snapshot finds
    // Holds every removal until it is opened, either by the test or by TearDown.
    Gate m_cleanGate;
    std::unique_ptr<model::AppModel> m_app;
    std::unique_ptr<model::HealthModel> m_health;
    std::unique_ptr<QWidget> m_window;
    // Topics passed to the view's help callback, in order.
    std::vector<model::Screen> m_help;
};

TEST_F(HealthViewTest, GaugesShowOnlyWithTheirReadings) {
    struct Case {
        bool battery;
        bool volume;
        std::vector<QString> captions;
    };
    // Each case turns the battery and the volume reading on or off. Captions are listed in gauge
    // order, CPU, Memory, Disk, Battery, and a gauge is expected only when its reading exists.
    for (const Case& c :
         {Case{false, false, {"CPU", "Memory"}}, Case{false, true, {"CPU", "Memory", "Disk"}},
          Case{true, false, {"CPU", "Memory", "Battery"}}, Case{true, true, {"CPU", "Memory", "Disk", "Battery"}}}) {
        Machine machine(c.battery);
        // Each pass calls show, which replaces the previous window and model.
        HealthView* view = show(machine, c.volume);
        std::vector<QString> shown;
        for (ui::RingGauge* gauge : {view->cpuGauge(), view->memoryGauge(), view->diskGauge(), view->batteryGauge()}) {
            if (gauge->isVisible())
                shown.push_back(gauge == view->cpuGauge()      ? "CPU"
                                : gauge == view->memoryGauge() ? "Memory"
                                : gauge == view->diskGauge()   ? "Disk"
                                                               : "Battery");
        }
        EXPECT_EQ(shown, c.captions);
        // shownGauges must list exactly the visible gauges, since atRest relies on it.
        EXPECT_EQ(view->shownGauges().size(), c.captions.size());
    }
}

TEST_F(HealthViewTest, ShowsTheReadingsAndTheGrade) {
    Machine machine(true);
    HealthView* view = show(machine);
    // Memory 62.5 % used, CPU 0 on the first refresh, battery 40 %, disk 64 %:
    // (0.5 + 0.3 + 0.1 + 0.06) / 1.0 = 0.96.
    EXPECT_EQ(view->gradeLine()->text(), "Excellent");
    // The colour tied to the Excellent grade.
    EXPECT_EQ(view->gradeLine()->textColor().name(), "#5bc8fa");
    EXPECT_EQ(view->gradeScale()->current(), HealthGrade::excellent);
    // 10000000 of 16000000 kB in use.
    EXPECT_EQ(view->memoryGauge()->value(), 0.625);
    EXPECT_EQ(view->batteryGauge()->value(), 0.4);
    // With the fixed volume figures from Machine::backend the disk gauge reads 0.64.
    EXPECT_EQ(view->diskGauge()->value(), 0.64);
    const QStringList specs = view->specValues();
    // Index 1 is the core count; index 4 is the awake time from the fixed 274000 s.
    ASSERT_EQ(specs.size(), 5);
    EXPECT_EQ(specs[1], QString::number(m_app->device().cores));
    EXPECT_EQ(specs[4], "3d 4h");

    // Memory nearly full moves the grade at the next refresh.
    machine.tree.write("/proc/meminfo", "MemTotal: 16000000 kB\nMemAvailable: 100000 kB\n");
    // Motion is forced on so the grade change is animated.
    ui::setReduceMotionOverride(false);
    view->model().refreshVitals();
    EXPECT_EQ(view->gradeLine()->text(), "Good");  // (0.5 + 0.09 + 0.1 + 0.06) / 1.0
    EXPECT_EQ(view->gradeScale()->current(), HealthGrade::good);
    EXPECT_TRUE(view->gradeLine()->isFading()) << "the new grade fades in over the old one";

    // Under reduce motion the grade changes at once.
    ui::setReduceMotionOverride(true);
    // 8000000 of 16000000 kB available, so 50 % used, which moves the grade off Good.
    machine.tree.write("/proc/meminfo", "MemTotal: 16000000 kB\nMemAvailable: 8000000 kB\n");
    view->model().refreshVitals();
    EXPECT_NE(view->gradeLine()->text(), "Good");
    EXPECT_FALSE(view->gradeLine()->isFading());
    // Clears the override so later tests use the default.
    ui::setReduceMotionOverride(std::nullopt);
}

TEST_F(HealthViewTest, RefreshesOnlyWhileVisible) {
    Machine machine(false);
    HealthView* view = show(machine);
    // The timer runs only while the view is shown, with a 2000 ms period.
    EXPECT_TRUE(view->refreshTimer()->isActive());
    EXPECT_EQ(view->refreshTimer()->interval(), 2000);
    EXPECT_EQ(machine.samples, 1) << "one refresh at once when shown";
    // Hiding stops the timer, and pending events bring no extra sample.
    m_window->hide();
    EXPECT_FALSE(view->refreshTimer()->isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(machine.samples, 1);
    // Showing again restarts the timer and refreshes at once, so the count reaches 2.
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    EXPECT_TRUE(view->refreshTimer()->isActive());
    EXPECT_EQ(machine.samples, 2);
    // Emits the timer's timeout directly, giving one synchronous refresh without waiting 2 s.
    QMetaObject::invokeMethod(view->refreshTimer(), "timeout");
    EXPECT_EQ(machine.samples, 3);
}

TEST_F(HealthViewTest, ButtonsWaitForTheAdministratorCommand) {
    Machine machine(false);
    // Three lines of output, more than the result line's two.
    machine.answer = "first line\nsecond line\nthird line";
    HealthView* view = show(machine);
    const auto& buttons = view->improveButtons();
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons[1]->text(), "Free up RAM");
    EXPECT_FALSE(view->progressBar()->isVisible());
    EXPECT_FALSE(view->resultLine()->isVisible());

    // Button 1 starts the RAM purge. runAdmin blocks at the gate, so the maintenance model stays
    // busy while the disabled buttons and progress bar are checked.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_TRUE(view->model().maintenance().busy());
    for (ui::CapsuleButton* button : buttons) EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(view->progressBar()->isVisible());

    // Taken before the gate opens, so only the refresh that follows the purge is counted.
    const int samplesBefore = machine.samples;
    machine.gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model().maintenance().busy(); }, 5000));
    for (ui::CapsuleButton* button : buttons) EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(view->progressBar()->isVisible());
    EXPECT_TRUE(view->resultLine()->isVisible());
    EXPECT_EQ(view->resultLine()->shownLines(), (QStringList{"first line", QString::fromUtf8("second line…")}))
        << "two lines, the second saying more follows";
    EXPECT_EQ(machine.samples, samplesBefore + 1) << "the purge refreshes the readings";
}

// The shared maintenance model runs one command at a time for both screens:
// an action started on Tune shows busy here, but its answer is Tune's and
// stays out of Health's result line.
TEST_F(HealthViewTest, AnActionStartedOnTuneShowsBusyHereButNotItsResult) {
    Machine machine(false);
    // An empty file at the resolver socket path means Tune's flush goes to the administrator
    // runner, which blocks at the gate.
    machine.tree.write("/run/systemd/resolve/io.systemd.Resolve", "");
    machine.answer = "flushed by Tune";
    HealthView* view = show(machine);
    // TuneView uses the same app model, and so the same maintenance model, as the health view. It
    // is not placed in the window.
    auto tune = std::make_unique<TuneView>(*m_app);
    QTest::mouseClick(tune->flushDNSButton(), Qt::LeftButton);
    EXPECT_FALSE(tune->flushDNSButton()->isEnabled());
    for (ui::CapsuleButton* button : view->improveButtons()) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    }
    EXPECT_TRUE(view->progressBar()->isVisible());

    machine.gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model().maintenance().busy(); }, 5000));
    for (ui::CapsuleButton* button : view->improveButtons()) EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(tune->flushDNSButton()->isEnabled());
    // The command's output belongs to Tune, so nothing is shown on Health's result line.
    EXPECT_FALSE(view->resultLine()->isVisible());
    EXPECT_EQ(view->resultLine()->text(), "");
    EXPECT_FALSE(view->model().lastOutput());
}

// Each visit of the screen has a model of its own: the result line and the
// CPU sample of the last visit do not carry over.
TEST_F(HealthViewTest, EachVisitStartsWithoutAResultLineAndWithACpuSampleOfItsOwn) {
    Machine machine(false);
    // Opened before any click, so each administrator command answers at once.
    machine.gate.open();
    machine.answer = "freed";
    // Set here because visit() builds the view without going through show().
    MaintenanceModelTestAccess::setBackend(*m_app->modules().maintenance(), machine.maintenance());
    auto visit = [&] {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        // This form of the constructor builds the view's own health model from the backend, so
        // each visit gets a fresh one.
        auto* view = new HealthView(*m_app, machine.backend(), [](model::Screen) {});
        layout->addWidget(view);
        m_window->resize(900, 1100);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return view;
    };
    HealthView* first = visit();
    QTest::mouseClick(first->improveButtons()[1], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->model().lastOutput().has_value(); }, 5000));
    EXPECT_EQ(first->resultLine()->text(), "freed");
    machine.tree.write("/proc/stat", "cpu  400 0 0 1200\n");  // 300 busy of 600
    first->model().refreshVitals();
    EXPECT_DOUBLE_EQ(first->cpuGauge()->value(), 0.5);

    // Another screen, then Health again.
    machine.tree.write("/proc/stat", "cpu  700 0 0 1500\n");
    HealthView* second = visit();
    EXPECT_FALSE(second->model().lastOutput());
    EXPECT_FALSE(second->resultLine()->isVisible());
    EXPECT_EQ(second->model().cpuUsage(), 0) << "its first sample has nothing to compare with";
    EXPECT_EQ(second->cpuGauge()->value(), 0);
}

// After the grade fades to a shorter word, the information button stands
// beside it again: the label gives back the width the fade borrowed.
TEST_F(HealthViewTest, TheInfoButtonFollowsTheGradeWordAfterTheFade) {
    Machine machine(true);
    HealthView* view = show(machine, false);
    // Events are processed first so layout settles. The gap is measured from the grade word's
    // natural right edge, not from the label's current width.
    auto gap = [&] {
        QCoreApplication::processEvents();
        return view->infoButton()->x() - (view->gradeLine()->x() + view->gradeLine()->sizeHint().width());
    };
    auto besideTheWord = [&] { return view->gradeLine()->width() == view->gradeLine()->sizeHint().width(); };
    // Memory nearly full and the battery at 10 %: (0.09 + 0.1 + 0.03) / 0.5.
    ui::setReduceMotionOverride(true);
    machine.tree.write("/proc/meminfo", "MemTotal: 16000000 kB\nMemAvailable: 100000 kB\n");
    // Memory at 99375 of 16000000 kB used and the battery at 10 % gives 0.22 / 0.5 = 0.44.
    machine.tree.write("/sys/class/power_supply/BAT0/capacity", "10\n");
    view->model().refreshVitals();
    ASSERT_EQ(view->gradeLine()->text(), "Requires Attention");
    ASSERT_TRUE(QTest::qWaitFor(besideTheWord, 2000));
    // The reference gap, taken beside the longest grade word.
    const int wideGap = gap();
    // Memory at 75 %: (0.18 + 0.1 + 0.03) / 0.5 = 0.62, a fade to "Fair".
    ui::setReduceMotionOverride(false);
    // 4000000 of 16000000 kB available, so 75 % used.
    machine.tree.write("/proc/meminfo", "MemTotal: 16000000 kB\nMemAvailable: 4000000 kB\n");
    view->model().refreshVitals();
    ASSERT_EQ(view->gradeLine()->text(), "Fair");
    ASSERT_TRUE(view->gradeLine()->isFading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->gradeLine()->isFading(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(besideTheWord, 2000))
        << view->gradeLine()->width() << " wide for " << view->gradeLine()->sizeHint().width();
    EXPECT_EQ(gap(), wideGap) << "the button stands as far from \"Fair\" as it stood from the wider word";
    ui::setReduceMotionOverride(std::nullopt);
    for (const bool dark : {true, false}) {
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        // Lets the repaint for the new palette run before the grab.
        QTest::qWait(0);
        screenshot(dark ? QStringLiteral("health-grade-after-fade-dark")
                        : QStringLiteral("health-grade-after-fade-light"));
    }
}

TEST_F(HealthViewTest, DnsFlushWithoutACacheAsksNothing) {
    // Without the socket the flush must settle without calling runAdmin. If it did call runAdmin,
    // the shut gate would keep the model busy and the wait below would time out.
    Machine machine(false);  // no resolver socket; the gate stays shut
    HealthView* view = show(machine);
    // Button 2 is the DNS flush.
    QTest::mouseClick(view->improveButtons()[2], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model().maintenance().busy(); }, 5000));
    EXPECT_EQ(view->resultLine()->text(), QString::fromUtf8(services::kNoDNSCacheText));
}

TEST_F(HealthViewTest, NavigationButtons) {
    Machine machine(false);
    HealthView* view = show(machine);
    const auto& buttons = view->improveButtons();
    struct Case {
        size_t button;
        model::Screen screen;
    };
    // Buttons 0, 3 and 4 only navigate. The selection is reset to Health before each click, so
    // every check sees that button's own move.
    for (const Case& c :
         {Case{0, model::Screen::reclaim}, Case{3, model::Screen::duplicates}, Case{4, model::Screen::clutter}}) {
        m_app->setSelection(model::Screen::health);
        QTest::mouseClick(buttons[c.button], Qt::LeftButton);
        EXPECT_EQ(m_app->selection(), c.screen);
    }
    // With no finished scan, button 0 offers to look for junk.
    EXPECT_EQ(buttons[0]->text(), "Find junk to clean");
}

TEST_F(HealthViewTest, ReclaimRunsTheQuickCleanUpOnce) {
    Machine machine(false);
    // One safe cache item of 2500000000 bytes, shown as 2.5 GB once the scan counts as finished.
    AppModelTestAccess::setReclaimables(*m_app, {model::test::item(machine.tree.root() + "/cache", 2'500'000'000,
                                                                   "browserCaches", engine::ReclaimSafety::safe)});
    HealthView* view = show(machine);
    settleOffer();
    ui::CapsuleButton* reclaim = view->improveButtons()[0];
    EXPECT_EQ(reclaim->text(), "Find junk to clean") << "no finished survey yet";
    AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    EXPECT_EQ(reclaim->text(), "Reclaim 2.5 GB");
    EXPECT_TRUE(reclaim->isEnabled());

    // The removal blocks at m_cleanGate, so the clean-up stays running while the button and
    // selection are checked.
    QTest::mouseClick(reclaim, Qt::LeftButton);
    EXPECT_TRUE(m_app->quickCleanup().running());
    EXPECT_FALSE(reclaim->isEnabled()) << "a second press would hand the same items over again";
    EXPECT_EQ(m_app->selection(), model::Screen::survey);

    m_cleanGate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->quickCleanup().running(); }, 5000));
    EXPECT_TRUE(reclaim->isEnabled());
    EXPECT_EQ(reclaim->text(), "Find junk to clean") << "the survey that follows runs";
    // Stops the survey that follows the clean-up before teardown.
    m_app->cancelScan();
}

// The button offers only what the quick clean-up will clean: the caches of a
// running program are left alone, so their bytes are not offered; with
// nothing left to offer it leads to Reclaim instead.
TEST_F(HealthViewTest, TheReclaimFigureLeavesOutWhatARunningProgramHolds) {
    Machine machine(false);
    // A running program whose editor cache is listed below.
    m_running = {{7, "code", "code", {}}};
    AppModelTestAccess::setReclaimables(
        *m_app, {model::test::item("/h/.config/Code/Cache", 1'600'000, "electron_cache", engine::ReclaimSafety::safe)});
    AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    HealthView* view = show(machine);
    settleOffer();
    ui::CapsuleButton* reclaim = view->improveButtons()[0];
    // The only item is held by the running program, so nothing is offered even though the scan is
    // finished.
    EXPECT_EQ(reclaim->text(), "Find junk to clean");
    AppModelTestAccess::setReclaimables(
        *m_app, {model::test::item("/h/.config/Code/Cache", 1'600'000, "electron_cache", engine::ReclaimSafety::safe),
                 model::test::item("/h/p/__pycache__", 300'000, "python_pycache", engine::ReclaimSafety::safe)});
    // The offer is recomputed after the running-program look, so the test waits for that look
    // after each change.
    settleOffer();
    // Only the 300000-byte pycache is offered.
    EXPECT_EQ(reclaim->text(), "Reclaim 300 KB");

    // Only the editor's cache left: the press leads to Reclaim, where it shows held.
    AppModelTestAccess::setReclaimables(
        *m_app, {model::test::item("/h/.config/Code/Cache", 1'600'000, "electron_cache", engine::ReclaimSafety::safe)});
    // Reset so the press's own navigation can be seen.
    m_app->setSelection(model::Screen::health);
    QTest::mouseClick(reclaim, Qt::LeftButton);
    EXPECT_FALSE(m_app->quickCleanup().running());
    EXPECT_EQ(m_app->selection(), model::Screen::reclaim);
}

// The figure comes from a look at the running programs taken off the
// window's thread; the button shows it once the look is in.
TEST_F(HealthViewTest, TheReclaimFigureLooksAtTheRunningProgramsOffTheMainThread) {
    std::atomic<int> looks{0};
    std::atomic<int> onMainThread{0};
    const std::thread::id mainThread = std::this_thread::get_id();
    // Counts every look, and separately those taken on the test's thread. The expected count on
    // that thread is zero.
    m_backend.takeSnapshot = [&] {
        ++looks;
        if (std::this_thread::get_id() == mainThread) ++onMainThread;
        return engine::ProcessSnapshot({{7, "code", "code", {}}});
    };
    // Rebuilt so the counting snapshot is the one in use.
    m_app = std::make_unique<model::AppModel>(m_backend);
    AppModelTestAccess::setReclaimables(
        *m_app, {model::test::item("/h/.config/Code/Cache", 1'600'000, "electron_cache", engine::ReclaimSafety::safe),
                 model::test::item("/h/p/__pycache__", 300'000, "python_pycache", engine::ReclaimSafety::safe)});
    AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    Machine machine(false);
    HealthView* view = show(machine);
    ui::CapsuleButton* reclaim = view->improveButtons()[0];
    EXPECT_TRUE(QTest::qWaitFor([&] { return reclaim->text() == "Reclaim 300 KB"; }, 10'000));
    EXPECT_GE(looks.load(), 1);
    EXPECT_EQ(onMainThread.load(), 0);
    // Torn down here, while looks, onMainThread and mainThread still exist. The snapshot lambda
    // captures them by reference, and TearDown runs only after they are gone.
    m_window.reset();
    m_health.reset();
    m_app.reset();
}

// What the user sees when the running editor's cache is left out of the
// offer and npm's cache is cleaned by its tool: the button's figure, then
// the result line, in both palettes.
TEST_F(HealthViewTest, ScreenshotsOfTheOfferAndAToolsCleanUp) {
    // The cache sits under the data home so the fake tool can really delete part of it.
    const std::string npm = dataHome() + "/home/.npm/_cacache";
    m_running = {{7, "code", "code", {}}};
    // Stands in for npm's own clean: it deletes the content folder and reports success with output
    // "cleaned".
    m_backend.runTool = [npm](const engine::ChildRequest&) {
        std::filesystem::remove_all(npm + "/content-v2");
        return engine::ChildOutcome{true, {}, 0, false, "cleaned"};
    };
    for (const bool dark : {true, false}) {
        // Written again on each pass, since the previous pass's tool run deleted it. 640 × 1024 =
        // 655360 bytes.
        tolm::test::writeFile(npm + "/content-v2/blob", std::string(640 * 1024, 'n'));
        // A new app model for each palette, so each pass starts from a finished scan with nothing
        // cleaned yet.
        m_app = std::make_unique<model::AppModel>(m_backend);
        engine::Reclaimable cache = model::test::item(npm, 700'000, "npm_cache", engine::ReclaimSafety::safe);
        // A command method makes the quick clean-up run this tool instead of removing the folder.
        cache.method = engine::ReclaimMethod::command("/usr/bin/env", {"npm", "cache", "clean", "--force"});
        AppModelTestAccess::setReclaimables(*m_app, {model::test::item("/h/.config/Code/Cache", 1'600'000,
                                                                       "electron_cache", engine::ReclaimSafety::safe),
                                                     cache});
        AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
        Machine machine(false);
        HealthView* view = show(machine, true, dark);
        settleOffer();
        ui::CapsuleButton* reclaim = view->improveButtons()[0];
        // The editor's cache is held by the running program, so only the 700000-byte npm cache is
        // offered.
        EXPECT_EQ(reclaim->text(), "Reclaim 700 KB");
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        ASSERT_TRUE(atRest(*view));
        const QString offer = screenshot("health-offer-" + palette);
        ASSERT_FALSE(offer.isEmpty());
        std::printf("screenshot: %s\n", qPrintable(offer));

        QTest::mouseClick(reclaim, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->quickCleanup().running(); }, 10'000));
        // Stops the survey that follows the clean-up, so the result line and screenshot are taken
        // at rest.
        m_app->cancelScan();
        EXPECT_TRUE(view->resultLine()->text().startsWith("Cleaned 1 item with its own tool, freeing "))
            << view->resultLine()->text().toStdString();
        EXPECT_TRUE(view->resultLine()->text().contains("Left 1 item alone while VS Code runs."));
        ASSERT_TRUE(atRest(*view));
        const QString done = screenshot("health-tool-cleaned-" + palette);
        ASSERT_FALSE(done.isEmpty());
        std::printf("screenshot: %s\n", qPrintable(done));
        // The view is dropped before the next pass replaces m_app, because it refers to the app
        // model.
        m_window.reset();
        m_health.reset();
    }
}

// A quick clean-up that failed somewhere says so first, and its summary
// shows whole: what the user must act on never hides behind the counts.
// The programs that hold items are named.
TEST_F(HealthViewTest, AQuickCleanUpsFailureShowsFirstAndItsSummaryWhole) {
    const std::string home = m_app->home();
    m_running = {{7, "code", "code", {}}, {8, "chrome", "chrome", {}}};
    // Every item is removed with 300000 bytes freed except the yarn cache, whose removal fails
    // with a permission message.
    m_backend.remove = [home](const tolm::engine::ListedItem& listed, model::RemovalMode, const model::RemovalRules&) {
        if (listed.path != home + "/.cache/yarn") return model::test::removedOutcome(listed.path, 300'000);
        engine::RemovalOutcome failed;
        failed.path = listed.path;
        failed.result = engine::RemovalOutcome::Result::failed;
        failed.message = "Couldn't move " + listed.path + " to the Trash: Permission denied";
        return failed;
    };
    for (const bool dark : {true, false}) {
        m_app = std::make_unique<model::AppModel>(m_backend);
        const auto safe = [](const std::string& path, const char* category) {
            return model::test::item(path, 300'000, category, engine::ReclaimSafety::safe);
        };
        // Four items of 300000 bytes each. The two caches held by the running programs are left
        // alone, yarn fails and only the pycache moves.
        AppModelTestAccess::setReclaimables(
            *m_app, {safe(home + "/.config/Code/Cache", "electron_cache"),
                     safe(home + "/.config/google-chrome/Default/Cache", "electron_cache"),
                     safe(home + "/.cache/yarn", "yarn_cache"), safe(home + "/p/__pycache__", "python_pycache")});
        AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
        Machine machine(false);
        HealthView* view = show(machine, true, dark);
        settleOffer();
        QTest::mouseClick(view->improveButtons()[0], Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->quickCleanup().running(); }, 10'000));
        m_app->cancelScan();
        QCoreApplication::processEvents();
        const QString summary = view->resultLine()->text();
        EXPECT_EQ(summary,
                  "Couldn't move ~/.cache/yarn to the Trash: Permission denied\n"
                  "Moved 1 item to the Trash; 300 KB comes back once the Trash is emptied.\n"
                  "Left 2 items alone while Chrome and VS Code run.");
        // Every line is shown, so nothing of the failure is cut off.
        EXPECT_EQ(view->resultLine()->shownLines().join(QLatin1Char('\n')), summary);
        // Tall enough for all three lines.
        EXPECT_GE(view->resultLine()->height(), 3 * view->resultLine()->fontMetrics().lineSpacing());
        ASSERT_TRUE(atRest(*view));
        const QString shot = screenshot(QStringLiteral("health-result-failure-") + (dark ? "dark" : "light"));
        ASSERT_FALSE(shot.isEmpty());
        std::printf("screenshot: %s\n", qPrintable(shot));
        m_window.reset();
        m_health.reset();
    }
}

TEST_F(HealthViewTest, LearnMoreOpensHelpOnTheHealthTopic) {
    Machine machine(false);
    HealthView* view = show(machine);
    EXPECT_FALSE(view->popover()->isVisible());
    QTest::mouseClick(view->infoButton(), Qt::LeftButton);
    ASSERT_TRUE(view->popover()->isVisible());
    // The scale marks the grade computed from the model's own readings through the same score and
    // grade functions.
    EXPECT_EQ(view->gradeScale()->current(),
              healthGrade(healthScore(
                  {view->model().volume(), view->model().memory(), view->model().cpuUsage(), view->model().power()})));
    // Learn more closes the popover and asks for help on the Health topic exactly once.
    QTest::mouseClick(view->learnMoreButton(), Qt::LeftButton);
    EXPECT_FALSE(view->popover()->isVisible());
    EXPECT_EQ(m_help, std::vector<model::Screen>{model::Screen::health});

    QTest::mouseClick(view->infoButton(), Qt::LeftButton);
    EXPECT_TRUE(view->popover()->isVisible());
    // Hiding the popover directly also works.
    view->popover()->hide();
    EXPECT_FALSE(view->popover()->isVisible());
}

// One long line of output wraps: the result line still keeps to two lines,
// the second ending in "…".
TEST_F(HealthViewTest, ALongResultLineIsElidedAtTwoLines) {
    Machine machine(false);
    QString words;
    // A single line of 120 words, far wider than the result line, so it must wrap and be cut.
    for (int i = 0; i < 120; ++i) words += QStringLiteral("word%1 ").arg(i);
    machine.answer = words.toStdString();
    HealthView* view = show(machine);
    // Opened before the click, so the purge answers at once.
    machine.gate.open();
    QTest::mouseClick(view->improveButtons()[1], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model().maintenance().busy(); }, 5000));
    QCoreApplication::processEvents();
    ui::ThemedLabel* line = view->resultLine();
    const QStringList shown = line->shownLines();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.back().endsWith(QChar(0x2026)));
    // At most two lines tall, with 2 px to spare.
    EXPECT_LE(line->height(), 2 * line->fontMetrics().lineSpacing() + 2);
    // Each shown line must fit the label's width.
    for (const QString& text : shown) EXPECT_LE(line->fontMetrics().horizontalAdvance(text), line->width());
    const QString path = screenshot(QStringLiteral("health-long-result-dark"));
    ASSERT_FALSE(path.isEmpty());
    std::printf("screenshot: %s\n", qPrintable(path));
}

TEST_F(HealthViewTest, Screenshots) {
    // Every combination of battery and palette is shot and audited for contrast.
    for (const bool battery : {true, false}) {
        for (const bool dark : {true, false}) {
            Machine machine(battery);
            HealthView* view = show(machine, true, dark);
            // From 100/1000 to 300/1300 is 200 busy of 300 ticks, about 0.67, so the CPU gauge
            // sweeps to a non-zero value.
            machine.tree.write("/proc/stat", "cpu  300 0 0 1000\n");
            view->model().refreshVitals();
            ASSERT_TRUE(atRest(*view));  // the gauges' sweep settles
            const QString name = QStringLiteral("health-%1-%2")
                                     .arg(battery ? QStringLiteral("battery") : QStringLiteral("mains"),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light"));
            const QString path = screenshot(name);
            ASSERT_FALSE(path.isEmpty());
            // The audit's text lists the findings; empty means none.
            EXPECT_EQ(test::auditContrast(*m_window, name).toStdString(), "");
            std::printf("screenshot: %s\n", qPrintable(path));
        }
    }
    Machine machine(false);
    HealthView* view = show(machine);
    QTest::mouseClick(view->infoButton(), Qt::LeftButton);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // The popover is grabbed on its own, since it shows apart from the window, and saved beside
    // the other screenshots.
    ASSERT_TRUE(view->popover()->grab().save(folder + QStringLiteral("/health-popover-dark.png")));
}

}  // namespace
}  // namespace tolm::screens
