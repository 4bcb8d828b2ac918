/*
 * Holds the Health screen's live system figures and runs its two admin actions. Every system read
 * goes through a Backend of callables, and Backend::system binds them to the services under one
 * root. The constructor reads memory, power and uptime once. Volume and CPU arrive with the first
 * refreshVitals. Each setter pairs a field with its change signal through model::assign or
 * model::replace. Actions run through m_jobs, and their completion callback reports the output,
 * clears busy and may refresh the vitals.
 */
#include "screens/system/HealthModel.h"

#include <utility>

#include "model/Assign.h"
#include "services/AdminRunner.h"
#include "services/Uptime.h"

namespace tolm::screens {

HealthModel::Backend HealthModel::Backend::system(const std::string& root) {
    Backend backend;
    // CPU load is measured against the previous tick sample. The first call receives no previous
    // sample.
    backend.sampleCPU = [root](const std::optional<services::CPUTicks>& previous) {
        return services::sampleCPUUsage(previous, root);
    };
    backend.readMemory = [root] { return services::readMemoryStats(root); };
    backend.readVolume = [](const std::string& path) { return services::readVolumeInfo(path); };
    backend.readPower = [root] { return services::readPowerInfo(root); };
    backend.awakeSeconds = [] { return services::awakeSeconds(); };
    // The runner is moved into the lambda. Because the lambda is not mutable, run must be callable
    // on a const runner.
    backend.runAdmin = [runner = services::AdminRunner()](std::string_view line) { return runner.run(line); };
    backend.root = root;
    return backend;
}

HealthModel::HealthModel(Backend backend, std::string home, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_home(std::move(home)) {
    m_memory = m_backend.readMemory();
    m_power = m_backend.readPower();
    m_uptime = m_backend.awakeSeconds();
}

// Completion callbacks capture this, so the jobs are joined before any member is destroyed.
HealthModel::~HealthModel() { m_jobs.joinAll(); }

void HealthModel::refreshVitals() {
    services::CPUSample sample = m_backend.sampleCPU(m_prevTicks);
    // A sample without ticks leaves both the load and the baseline untouched, so the next sample
    // is still measured against the last good one.
    if (sample.ticks) {
        setCpuUsage(sample.load);
        setPrevTicks(sample.ticks);
    }
    setMemory(m_backend.readMemory());
    setVolume(m_backend.readVolume(m_home));
    setPower(m_backend.readPower());
    setUptime(m_backend.awakeSeconds());
}

void HealthModel::freeUpRAM() {
    // Purging memory changes the memory figures, so this action refreshes the vitals afterwards.
    // The lambda copies the runner rather than capturing the model.
    runAction([run = m_backend.runAdmin] { return services::purgeMemory(run); }, true);
}

void HealthModel::flushDNS() {
    // Flushing DNS changes none of the vitals, so no refresh follows.
    runAction([run = m_backend.runAdmin, root = m_backend.root] { return services::flushDNSCache(run, root); }, false);
}

void HealthModel::runAction(std::function<std::string()> work, bool refreshAfter) {
    // Busy is raised before the job starts. In the callback the output is stored before busy
    // drops, so whatever reacts to busy turning false already sees the new text.
    setBusy(true);
    m_jobs.run(std::move(work), [this, refreshAfter](std::string text) {
        setLastOutput(QString::fromStdString(text));
        setBusy(false);
        if (refreshAfter) refreshVitals();
    });
}

void HealthModel::setCpuUsage(double value) { model::assign(this, m_cpuUsage, value, &HealthModel::cpuUsageChanged); }
void HealthModel::setMemory(services::MemoryStats value) {
    model::replace(this, m_memory, value, &HealthModel::memoryChanged);
}
void HealthModel::setVolume(std::optional<services::VolumeInfo> value) {
    model::assign(this, m_volume, value, &HealthModel::volumeChanged);
}
void HealthModel::setPower(services::PowerInfo value) {
    model::replace(this, m_power, value, &HealthModel::powerChanged);
}
void HealthModel::setUptime(double value) { model::assign(this, m_uptime, value, &HealthModel::uptimeChanged); }
void HealthModel::setBusy(bool value) { model::assign(this, m_busy, value, &HealthModel::busyChanged); }
void HealthModel::setLastOutput(std::optional<QString> value) {
    model::assign(this, m_lastOutput, std::move(value), &HealthModel::lastOutputChanged);
}
void HealthModel::setPrevTicks(std::optional<services::CPUTicks> value) {
    model::replace(this, m_prevTicks, value, &HealthModel::prevTicksChanged);
}

}  // namespace tolm::screens
