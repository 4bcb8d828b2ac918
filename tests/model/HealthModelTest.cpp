#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/HealthModel.h"
#include "model/MaintenanceModel.h"
#include "services/AdminRunner.h"
#include "support/FakeTree.h"

using tolm::model::HealthModel;
using tolm::model::MaintenanceModel;
using tolm::test::FakeTree;

namespace {

std::string meminfo(int totalKB, int availableKB) {
    return "MemTotal: " + std::to_string(totalKB) + " kB\nMemAvailable: " + std::to_string(availableKB) + " kB\n";
}

// "cpu" line of /proc/stat: user nice system idle.
std::string stat(int user, int idle) { return "cpu  " + std::to_string(user) + " 0 0 " + std::to_string(idle) + "\n"; }

// A runner standing in for pkexec: records the lines, answers a fixed text,
// and holds each call until released when asked to.
class FakeRunner {
public:
    std::string answer = "done";
    bool hold = false;

    tolm::services::AdminRun run() {
        return [this](std::string_view line) {
            std::unique_lock lock(m_mutex);
            m_lines.emplace_back(line);
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !hold || m_released; });
            return answer;
        };
    }
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_released = false;
};

// A fixture machine: /proc and /sys below a fake tree, a fixed awake time,
// the fake runner in place of pkexec.
struct Machine {
    FakeTree tree;
    FakeRunner runner;
    double awake = 90061;

    Machine() {
        tree.write("/proc/stat", stat(100, 900));
        tree.write("/proc/meminfo", meminfo(16000, 12000));
        tree.write("/sys/class/power_supply/BAT0/type", "Battery\n");
        tree.write("/sys/class/power_supply/BAT0/capacity", "40\n");
        tree.write("/sys/class/power_supply/BAT0/status", "Discharging\n");
    }
    HealthModel::Backend backend() {
        HealthModel::Backend backend = HealthModel::Backend::system(tree.root());
        backend.awakeSeconds = [this] { return awake; };
        return backend;
    }
    std::unique_ptr<HealthModel> model() { return std::make_unique<HealthModel>(backend(), tree.root(), maintenance); }

    MaintenanceModel maintenance{{runner.run(), tree.root()}};
};

bool waitUntilIdle(HealthModel& model) {
    return QTest::qWaitFor([&] { return !model.maintenance().busy(); }, 5000);
}

}  // namespace

TEST(HealthModel, StartsWithMemoryPowerAndUptime) {
    Machine machine;
    auto model = machine.model();
    EXPECT_EQ(model->cpuUsage(), 0);
    EXPECT_FALSE(model->volume());
    EXPECT_FALSE(model->lastOutput());
    EXPECT_FALSE(model->maintenance().busy());
    EXPECT_FALSE(model->prevTicks());
    EXPECT_EQ(model->memory().total, 16000LL * 1024);
    EXPECT_EQ(model->memory().used, 4000LL * 1024);
    EXPECT_TRUE(model->power().hasBattery);
    EXPECT_EQ(model->power().percent, 40);
    EXPECT_EQ(model->uptime(), 90061);
    EXPECT_EQ(model->home(), machine.tree.root());
}

TEST(HealthModel, CpuLoadIsTheDifferenceOfTwoGoodSamples) {
    Machine machine;
    auto model = machine.model();

    model->refreshVitals();
    EXPECT_EQ(model->cpuUsage(), 0) << "a first sample has nothing to compare with";
    ASSERT_TRUE(model->prevTicks());

    machine.tree.write("/proc/stat", stat(150, 950));  // 50 busy of 100
    model->refreshVitals();
    EXPECT_DOUBLE_EQ(model->cpuUsage(), 0.5);

    // A failed read keeps the last good load and sample.
    QSignalSpy cpuSpy(model.get(), &HealthModel::cpuUsageChanged);
    machine.tree.write("/proc/stat", "garbage\n");
    model->refreshVitals();
    EXPECT_DOUBLE_EQ(model->cpuUsage(), 0.5);
    EXPECT_EQ(model->prevTicks()->user, 150);
    EXPECT_EQ(cpuSpy.count(), 0);

    // The next good read measures from the last good sample: 90 busy of 100.
    machine.tree.write("/proc/stat", stat(240, 960));
    model->refreshVitals();
    EXPECT_DOUBLE_EQ(model->cpuUsage(), 0.9);
    EXPECT_EQ(cpuSpy.count(), 1);
}

TEST(HealthModel, RefreshReplacesTheOtherReadings) {
    Machine machine;
    auto model = machine.model();
    QSignalSpy volumeSpy(model.get(), &HealthModel::volumeChanged);
    QSignalSpy uptimeSpy(model.get(), &HealthModel::uptimeChanged);

    model->refreshVitals();
    ASSERT_TRUE(model->volume()) << "the fixture folder's volume";
    EXPECT_GE(model->volume()->total, 1);
    EXPECT_EQ(volumeSpy.count(), 1);
    EXPECT_EQ(uptimeSpy.count(), 0) << "the same awake time notifies nothing";

    machine.tree.write("/proc/meminfo", meminfo(16000, 4000));
    machine.tree.write("/sys/class/power_supply/BAT0/capacity", "41\n");
    machine.awake = 90121;
    model->refreshVitals();
    EXPECT_EQ(model->memory().used, 12000LL * 1024);
    EXPECT_EQ(model->power().percent, 41);
    EXPECT_EQ(model->uptime(), 90121);
    EXPECT_EQ(uptimeSpy.count(), 1);

    // A failed volume lookup leaves no volume: the Disk gauge goes.
    auto backend = machine.backend();
    HealthModel elsewhere(backend, machine.tree.root() + "/missing", machine.maintenance);
    elsewhere.refreshVitals();
    EXPECT_FALSE(elsewhere.volume());
}

TEST(HealthModel, ActionsStoreTheRunnersText) {
    struct Case {
        bool purge;
        const char* answer;
        const char* line;
    };
    for (const Case& c :
         {Case{true, "done", tolm::services::kFreeMemoryLine}, Case{true, "cancelled", tolm::services::kFreeMemoryLine},
          Case{true, "failed: exit 1\nno such file", tolm::services::kFreeMemoryLine},
          Case{false, "done", tolm::services::kFlushDNSLine}, Case{false, "cancelled", tolm::services::kFlushDNSLine},
          Case{false, "flushed 3 entries", tolm::services::kFlushDNSLine}}) {
        Machine machine;
        machine.tree.write("/run/systemd/resolve/io.systemd.Resolve", "");
        machine.runner.answer = c.answer;
        machine.runner.hold = true;
        auto model = machine.model();
        model->refreshVitals();
        QSignalSpy busySpy(&model->maintenance(), &MaintenanceModel::busyChanged);
        QSignalSpy memorySpy(model.get(), &HealthModel::memoryChanged);

        if (c.purge) {
            model->freeUpRAM();
        } else {
            model->flushDNS();
        }
        EXPECT_TRUE(model->maintenance().busy());
        // The memory changes while the command waits; only the purge re-reads it.
        machine.tree.write("/proc/meminfo", meminfo(16000, 15000));
        machine.runner.release();
        ASSERT_TRUE(waitUntilIdle(*model)) << c.answer;

        EXPECT_EQ(model->lastOutput(), QString::fromUtf8(c.answer));
        EXPECT_EQ(model->maintenance().lastOutput(), QString::fromUtf8(c.answer));
        EXPECT_EQ(busySpy.count(), 2);
        EXPECT_EQ(machine.runner.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(memorySpy.count(), c.purge ? 1 : 0) << c.answer;
        EXPECT_EQ(model->memory().used, (c.purge ? 1000LL : 4000LL) * 1024) << c.answer;
    }
}

TEST(HealthModel, NoDNSCacheMeansNoPrompt) {
    Machine machine;  // no resolver socket in the fixture
    auto model = machine.model();
    model->flushDNS();
    ASSERT_TRUE(waitUntilIdle(*model));
    EXPECT_TRUE(machine.runner.lines().empty());
    EXPECT_EQ(model->lastOutput(), QString::fromUtf8(tolm::services::kNoDNSCacheText));
}

// The result line is the Health screen's own: an action the Tune screen
// started (straight through the shared maintenance model) shows busy but
// leaves it alone, and a new model (the next visit) starts with none and
// with no CPU sample.
TEST(HealthModel, KeepsOnlyTheAnswersToItsOwnActionsAndStartsAfreshEachVisit) {
    Machine machine;
    machine.tree.write("/run/systemd/resolve/io.systemd.Resolve", "");
    auto model = machine.model();
    QSignalSpy answered(model.get(), &HealthModel::actionAnswered);
    machine.runner.answer = "freed";
    model->freeUpRAM();
    ASSERT_TRUE(waitUntilIdle(*model));
    EXPECT_EQ(model->lastOutput(), QStringLiteral("freed"));
    EXPECT_EQ(answered.count(), 1);

    machine.runner.answer = "flushed";
    model->maintenance().flushDNS();  // as Tune starts it
    ASSERT_TRUE(waitUntilIdle(*model));
    EXPECT_EQ(model->maintenance().lastOutput(), QStringLiteral("flushed"));
    EXPECT_EQ(model->lastOutput(), QStringLiteral("freed"));
    EXPECT_EQ(answered.count(), 1);

    // The same answer again still says it answered.
    machine.runner.answer = "freed";
    model->freeUpRAM();
    ASSERT_TRUE(waitUntilIdle(*model));
    EXPECT_EQ(answered.count(), 2);

    model->refreshVitals();
    machine.tree.write("/proc/stat", stat(150, 950));
    model->refreshVitals();
    EXPECT_DOUBLE_EQ(model->cpuUsage(), 0.5);

    // The next visit's model: nothing carried over.
    auto next = machine.model();
    EXPECT_FALSE(next->lastOutput());
    EXPECT_FALSE(next->prevTicks());
    machine.tree.write("/proc/stat", stat(240, 960));
    next->refreshVitals();
    EXPECT_EQ(next->cpuUsage(), 0) << "a first sample of its own";
}

// An action still running when its model goes (the user left the screen)
// runs to its end; its answer is dropped.
TEST(HealthModel, AnAnswerAfterTheModelIsGoneIsDropped) {
    Machine machine;
    machine.runner.hold = true;
    auto model = machine.model();
    model->freeUpRAM();
    ASSERT_TRUE(QTest::qWaitFor([&] { return machine.runner.lines().size() == 1; }, 5000));
    model.reset();
    machine.runner.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !machine.maintenance.busy(); }, 5000));
    EXPECT_EQ(machine.maintenance.lastOutput(), QStringLiteral("done"));
}

TEST(HealthModel, ASecondActionIsNotRefused) {
    Machine machine;
    machine.runner.hold = true;
    auto model = machine.model();
    model->maintenance().freeUpRAM();
    model->maintenance().freeUpRAM();
    ASSERT_TRUE(QTest::qWaitFor([&] { return machine.runner.lines().size() == 2; }, 5000));
    machine.runner.release();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model->maintenance().busy() && model->maintenance().lastOutput(); }, 5000));
    model.reset();  // waits for the second command rather than leaving it behind
}
