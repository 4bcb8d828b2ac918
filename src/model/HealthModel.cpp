/*
 * Gathers the Health screen's readings through the Backend's function members, so a test can swap
 * the readers. The constructor takes a first reading of memory, power and awake time.
 * refreshVitals reads everything again and feeds the last good CPU tick sample back into the next
 * one. The administrator actions go through the shared maintenance model, and their answers come
 * back through a callback that knows whether this model is still alive.
 */
#include "model/HealthModel.h"

#include <QPointer>

#include <utility>

#include "model/Assign.h"
#include "model/MaintenanceModel.h"
#include "services/Uptime.h"

namespace tolm::model {

HealthModel::Backend HealthModel::Backend::system(const std::string& root) {
    Backend backend;
    // root is captured by value, so each reader keeps its own copy of the path. The volume reader
    // takes its path per call instead.
    backend.sampleCPU = [root](const std::optional<services::CPUTicks>& previous) {
        return services::sampleCPUUsage(previous, root);
    };
    backend.readMemory = [root] { return services::readMemoryStats(root); };
    backend.readVolume = [](const std::string& path) { return services::readVolumeInfo(path); };
    backend.readPower = [root] { return services::readPowerInfo(root); };
    backend.awakeSeconds = [] { return services::awakeSeconds(); };
    return backend;
}

HealthModel::HealthModel(Backend backend, std::string home, MaintenanceModel& maintenance, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_home(std::move(home)), m_maintenance(maintenance) {
    m_memory = m_backend.readMemory();
    m_power = m_backend.readPower();
    m_uptime = m_backend.awakeSeconds();
    // The receiver is this model, so Qt drops the connection once the model is destroyed.
    connect(&maintenance, &MaintenanceModel::memoryFreed, this, &HealthModel::refreshVitals);
}

void HealthModel::refreshVitals() {
    // The load is measured against m_prevTicks. When the read yields no ticks, the load and the
    // previous sample are both left as they were, so the next refresh still compares against the
    // last good sample.
    services::CPUSample sample = m_backend.sampleCPU(m_prevTicks);
    if (sample.ticks) {
        setCpuUsage(sample.load);
        setPrevTicks(sample.ticks);
    }
    setMemory(m_backend.readMemory());
    setVolume(m_backend.readVolume(m_home));
    setPower(m_backend.readPower());
    setUptime(m_backend.awakeSeconds());
}

std::function<void(const QString&)> HealthModel::answerHere() {
    // The QPointer becomes null once the model is destroyed, so a late answer is dropped instead
    // of being written into a freed object. The text is stored before the signal, so listeners
    // read the new answer.
    return [self = QPointer<HealthModel>(this)](const QString& text) {
        if (!self) return;
        self->m_lastOutput = text;
        emit self->actionAnswered();
    };
}

// Hands over the callback and returns at once; the maintenance model calls it whenever the action
// answers.
void HealthModel::freeUpRAM() { m_maintenance.freeUpRAM(answerHere()); }

void HealthModel::flushDNS() { m_maintenance.flushDNS(answerHere()); }

void HealthModel::setCpuUsage(double value) { assign(this, m_cpuUsage, value, &HealthModel::cpuUsageChanged); }
void HealthModel::setMemory(services::MemoryStats value) {
    replace(this, m_memory, value, &HealthModel::memoryChanged);
}
void HealthModel::setVolume(std::optional<services::VolumeInfo> value) {
    assign(this, m_volume, value, &HealthModel::volumeChanged);
}
void HealthModel::setPower(services::PowerInfo value) { replace(this, m_power, value, &HealthModel::powerChanged); }
void HealthModel::setUptime(double value) { assign(this, m_uptime, value, &HealthModel::uptimeChanged); }
void HealthModel::setPrevTicks(std::optional<services::CPUTicks> value) {
    replace(this, m_prevTicks, value, &HealthModel::prevTicksChanged);
}

}  // namespace tolm::model
