#pragma once
// The live vitals of the Health screen: CPU load, memory, the home volume,
// power and awake time, and the state of the two administrator actions
// (freeing memory, flushing the DNS cache). Keeps no history: each refresh
// replaces the readings, except the CPU tick sample, which carries over
// because the load is the difference between two samples.
//
// Thread: the main thread. The administrator commands run on a thread of
// their own each and hand their result back in one queued call; destroying
// the model waits for them.
// Change notices: cpuUsage, uptime, busy, lastOutput and volume notify only
// when the value differs; memory, power and prevTicks on every assignment.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "model/BackgroundJobs.h"
#include "services/AdminCommands.h"
#include "services/CPUTicks.h"
#include "services/MemoryStats.h"
#include "services/PowerInfo.h"
#include "services/VolumeInfo.h"

namespace tolm::screens {

class HealthModel final : public QObject {
    Q_OBJECT
public:
    // Where the readings come from; tests point it at fixture trees and a
    // fake runner. Every member is called on the main thread but runAdmin.
    struct Backend {
        std::function<services::CPUSample(const std::optional<services::CPUTicks>&)> sampleCPU;
        std::function<services::MemoryStats()> readMemory;
        std::function<std::optional<services::VolumeInfo>(const std::string&)> readVolume;
        std::function<services::PowerInfo()> readPower;
        std::function<double()> awakeSeconds;
        // Runs one line as administrator; called off the main thread.
        services::AdminRun runAdmin;
        // Below which /run is looked at for a running DNS cache.
        std::string root = "/";

        // This machine's readers below root ("/" in use) and the pkexec runner.
        static Backend system(const std::string& root = "/");
    };

    // Reads memory, power and the awake time; the volume waits for the first
    // refresh. home is the folder whose volume is read.
    HealthModel(Backend backend, std::string home, QObject* parent = nullptr);
    ~HealthModel() override;

    double cpuUsage() const { return m_cpuUsage; }
    const services::MemoryStats& memory() const { return m_memory; }
    const std::optional<services::VolumeInfo>& volume() const { return m_volume; }
    const services::PowerInfo& power() const { return m_power; }
    double uptime() const { return m_uptime; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& lastOutput() const { return m_lastOutput; }
    const std::optional<services::CPUTicks>& prevTicks() const { return m_prevTicks; }
    const std::string& home() const { return m_home; }

    // Replaces every reading. A failed tick read keeps the last good sample
    // and load; a failed volume read leaves no volume.
    void refreshVitals();
    // Drops the memory caches as administrator, stores the result text and
    // then refreshes the readings. Returns at once.
    void freeUpRAM();
    // Flushes the DNS cache as administrator when one runs (no prompt
    // otherwise) and stores the result text. Returns at once.
    void flushDNS();

signals:
    void cpuUsageChanged();
    void memoryChanged();
    void volumeChanged();
    void powerChanged();
    void uptimeChanged();
    void busyChanged();
    void lastOutputChanged();
    void prevTicksChanged();

private:
    void setCpuUsage(double value);
    void setMemory(services::MemoryStats value);
    void setVolume(std::optional<services::VolumeInfo> value);
    void setPower(services::PowerInfo value);
    void setUptime(double value);
    void setBusy(bool value);
    void setLastOutput(std::optional<QString> value);
    void setPrevTicks(std::optional<services::CPUTicks> value);
    void runAction(std::function<std::string()> work, bool refreshAfter);

    Backend m_backend;
    double m_cpuUsage = 0;
    services::MemoryStats m_memory;
    std::optional<services::VolumeInfo> m_volume;
    services::PowerInfo m_power;
    double m_uptime = 0;
    bool m_busy = false;
    std::optional<QString> m_lastOutput;
    std::optional<services::CPUTicks> m_prevTicks;
    std::string m_home;
    model::BackgroundJobs m_jobs{this};
};

}  // namespace tolm::screens
