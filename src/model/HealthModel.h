#pragma once
// The live vitals of the Health screen: CPU load, memory, the home volume,
// power and awake time, and the result line of the administrator actions
// started from the screen. One model per visit of the screen: a new visit
// starts with no CPU sample and no result line. Keeps no history: each
// refresh replaces the readings, except the CPU tick sample, which carries
// over from one refresh to the next because the load is the difference
// between two samples. The actions run through the shared maintenance model
// (its busy flag is the Tune screen's too); only the answers to the actions
// started here land in lastOutput. The readings are taken again once memory
// was freed.
//
// Thread: the main thread only.
// Change notices: cpuUsage, uptime and volume notify only when the value
// differs; memory, power and prevTicks on every assignment; lastOutput has
// no notice of its own: actionAnswered() follows every answer to an action
// started here.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "services/CPUTicks.h"
#include "services/MemoryStats.h"
#include "services/PowerInfo.h"
#include "services/VolumeInfo.h"

namespace tolm::model {

class MaintenanceModel;

class HealthModel final : public QObject {
    Q_OBJECT
public:
    // Where the readings come from; tests point it at fixture trees. Every
    // member is called on the main thread.
    struct Backend {
        std::function<services::CPUSample(const std::optional<services::CPUTicks>&)> sampleCPU;
        std::function<services::MemoryStats()> readMemory;
        std::function<std::optional<services::VolumeInfo>(const std::string&)> readVolume;
        std::function<services::PowerInfo()> readPower;
        std::function<double()> awakeSeconds;

        // This machine's readers below root ("/" in use).
        static Backend system(const std::string& root = "/");
    };

    // Reads memory, power and the awake time; the volume waits for the first
    // refresh. home is the folder whose volume is read; maintenance must
    // outlive the model.
    HealthModel(Backend backend, std::string home, MaintenanceModel& maintenance, QObject* parent = nullptr);

    MaintenanceModel& maintenance() const { return m_maintenance; }

    double cpuUsage() const { return m_cpuUsage; }
    const services::MemoryStats& memory() const { return m_memory; }
    const std::optional<services::VolumeInfo>& volume() const { return m_volume; }
    const services::PowerInfo& power() const { return m_power; }
    double uptime() const { return m_uptime; }
    const std::optional<services::CPUTicks>& prevTicks() const { return m_prevTicks; }
    const std::string& home() const { return m_home; }

    // Replaces every reading. A failed tick read keeps the last good sample
    // and load; a failed volume read leaves no volume.
    void refreshVitals();

    // The answer to the last action started through this model ("done",
    // "cancelled", the command's output, …); none before the first.
    const std::optional<QString>& lastOutput() const { return m_lastOutput; }
    // Free the memory caches / flush the DNS cache as administrator through
    // the maintenance model; the answer is stored in lastOutput. Return at
    // once. An answer that comes after this model is gone is dropped.
    void freeUpRAM();
    void flushDNS();

signals:
    void cpuUsageChanged();
    void memoryChanged();
    void volumeChanged();
    void powerChanged();
    void uptimeChanged();
    void prevTicksChanged();
    // An action started here answered; lastOutput() holds its text.
    void actionAnswered();

private:
    // What an action started here hands back its answer through.
    std::function<void(const QString&)> answerHere();
    void setCpuUsage(double value);
    void setMemory(services::MemoryStats value);
    void setVolume(std::optional<services::VolumeInfo> value);
    void setPower(services::PowerInfo value);
    void setUptime(double value);
    void setPrevTicks(std::optional<services::CPUTicks> value);

    Backend m_backend;
    double m_cpuUsage = 0;
    services::MemoryStats m_memory;
    std::optional<services::VolumeInfo> m_volume;
    services::PowerInfo m_power;
    double m_uptime = 0;
    std::optional<services::CPUTicks> m_prevTicks;
    std::optional<QString> m_lastOutput;
    std::string m_home;
    MaintenanceModel& m_maintenance;
};

}  // namespace tolm::model
