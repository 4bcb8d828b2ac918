#pragma once
// State of the Tune screen: the latest memory reading, the launch agents and
// daemons found, the search text and selection among them, and the state of
// the administrator actions. Main thread only. The application model creates
// the one instance holding a fresh memory reading; the screen adds the
// behaviour.

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "services/MemoryStats.h"

namespace tolm::model {

class TuneModel final : public QObject {
    Q_OBJECT
public:
    // One launch-agent or launch-daemon file, identified by its path.
    struct Agent {
        QString label;                   // its Label, else the file name without ".plist"
        std::string path;                // full path of the file, raw bytes
        std::optional<QString> program;  // what it starts, when that exists
        bool removable = false;          // only the user's own agents
    };

    explicit TuneModel(services::MemoryStats memory, QObject* parent = nullptr);

    const services::MemoryStats& memory() const { return m_memory; }
    void setMemory(services::MemoryStats memory);  // notifies on every assignment
    const std::vector<Agent>& agents() const { return m_agents; }
    void setAgents(std::vector<Agent> agents);  // notifies on every assignment
    // Paths (as text) of the agents ticked for removal.
    const QSet<QString>& selected() const { return m_selected; }
    void setSelected(QSet<QString> selected);  // notifies when the set differs
    const QString& search() const { return m_search; }
    void setSearch(QString search);
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    const std::optional<QString>& lastOutput() const { return m_lastOutput; }
    void setLastOutput(std::optional<QString> lastOutput);
    bool hasScanned() const { return m_hasScanned; }
    void setHasScanned(bool hasScanned);

signals:
    void memoryChanged();
    void agentsChanged();
    void selectedChanged();
    void searchChanged();
    void busyChanged();
    void lastOutputChanged();
    void hasScannedChanged();

private:
    services::MemoryStats m_memory;
    std::vector<Agent> m_agents;
    QSet<QString> m_selected;
    QString m_search;
    bool m_busy = false;
    std::optional<QString> m_lastOutput;
    bool m_hasScanned = false;
};

}  // namespace tolm::model
