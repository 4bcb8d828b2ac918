/*
 * Keeps the Tune screen's state: memory readings from the backend, and the agents listed once by
 * listAgentEntries, converted to Agent and sorted by label. removeSelected hands the selected
 * removable agents to the backend's trash function. removalDone, called back with the outcomes in
 * the same order, drops the agents that moved and writes a line for each that stayed. The
 * maintenance model's finished and memoryFreed signals feed lastOutput and a new memory reading,
 * and the removal register's changes are forwarded as removingChanged.
 */
#include "model/TuneModel.h"

#include <QCollator>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "model/Assign.h"
#include "model/MaintenanceModel.h"
#include "model/RemovalRegister.h"
#include "model/ToQString.h"

namespace tolm::model {

// With PATH unset, searchPath stays empty, so resolveProgram finds no bare name: its loop reads
// one empty folder, skips it and stops.
TuneModel::Backend TuneModel::Backend::system(const std::string& home) {
    Backend backend;
    backend.readMemory = [] { return services::readMemoryStats(); };
    backend.anchors = [home] { return engine::userFolderAnchors(home); };
    backend.folders = systemAgentFolders();
    if (const char* path = std::getenv("PATH")) backend.searchPath = path;
    return backend;
}

TuneModel::TuneModel(Backend backend, MaintenanceModel& maintenance, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_maintenance(maintenance) {
    // Read once here so memory() holds a figure before the first refresh.
    m_memory = m_backend.readMemory();
    connect(&maintenance, &MaintenanceModel::finished, this, [this] { setLastOutput(m_maintenance.lastOutput()); });
    connect(&maintenance, &MaintenanceModel::memoryFreed, this, &TuneModel::refreshMemory);
    if (m_backend.removals) connect(m_backend.removals, &RemovalRegister::changed, this, &TuneModel::removingChanged);
}

void TuneModel::setBackend(Backend backend) {
    // Drops every connection from the old register to this model, so its changes stop emitting
    // removingChanged once it is replaced.
    if (m_backend.removals) disconnect(m_backend.removals, nullptr, this, nullptr);
    m_backend = std::move(backend);
    if (m_backend.removals) connect(m_backend.removals, &RemovalRegister::changed, this, &TuneModel::removingChanged);
}

void TuneModel::setMemory(services::MemoryStats memory) { replace(this, m_memory, memory, &TuneModel::memoryChanged); }
void TuneModel::setAgents(std::vector<Agent> agents) {
    replace(this, m_agents, std::move(agents), &TuneModel::agentsChanged);
}
void TuneModel::setSelected(QSet<QString> selected) {
    assign(this, m_selected, std::move(selected), &TuneModel::selectedChanged);
}
void TuneModel::setSearch(QString search) { assign(this, m_search, std::move(search), &TuneModel::searchChanged); }
void TuneModel::setLastOutput(std::optional<QString> lastOutput) {
    assign(this, m_lastOutput, std::move(lastOutput), &TuneModel::lastOutputChanged);
}
void TuneModel::setRemovalMessage(QString message) {
    assign(this, m_removalMessage, std::move(message), &TuneModel::removalMessageChanged);
}
void TuneModel::setHasScanned(bool hasScanned) {
    assign(this, m_hasScanned, hasScanned, &TuneModel::hasScannedChanged);
}
std::optional<RemovalMode> TuneModel::removalOf(const std::string& path) const {
    if (!m_backend.removals) return std::nullopt;
    return m_backend.removals->removalOf(path);
}

// Only listed agents are checked: a busy path that is not in m_agents is left out.
QSet<QString> TuneModel::removing() const {
    QSet<QString> paths;
    for (const Agent& agent : m_agents) {
        if (isRemoving(agent.path)) paths.insert(agent.pathText());
    }
    return paths;
}

std::vector<TuneModel::Agent> TuneModel::filtered() const {
    if (m_search.isEmpty()) return m_agents;
    std::vector<Agent> shown;
    for (const Agent& agent : m_agents) {
        if (agent.label.contains(m_search, Qt::CaseInsensitive) ||
            agent.pathText().contains(m_search, Qt::CaseInsensitive)) {
            shown.push_back(agent);
        }
    }
    return shown;
}

int TuneModel::selectedRemovableCount() const {
    // Walks m_agents, not m_selected, so ticked paths of agents that are no longer listed count
    // for nothing.
    return static_cast<int>(std::count_if(m_agents.begin(), m_agents.end(), [this](const Agent& agent) {
        return agent.removable && m_selected.contains(agent.pathText()) && !isRemoving(agent.path);
    }));
}

void TuneModel::refreshMemory() { setMemory(m_backend.readMemory()); }

void TuneModel::refresh() {
    setHasScanned(true);
    refreshMemory();
    // The folders are listed only while the list is empty, so a refresh after one listing reads
    // only the memory. Once every agent has been removed, the next refresh lists the folders
    // again.
    if (!m_agents.empty()) return;
    // The folders first: what is then listed below them is theirs.
    std::vector<engine::Anchor> anchors = m_backend.anchors ? m_backend.anchors() : std::vector<engine::Anchor>{};
    std::vector<std::string> autostart;
    for (const AgentFolder& folder : m_backend.folders) {
        if (folder.kind == AgentFolderKind::userAutostart) autostart.push_back(folder.path);
    }
    for (engine::Anchor& anchor : engine::existingAnchors(autostart)) anchors.push_back(std::move(anchor));
    m_anchors = std::move(anchors);
    std::vector<Agent> agents;
    for (AgentEntry& entry : listAgentEntries(m_backend.folders, m_backend.searchPath)) {
        Agent agent;
        agent.label = QString::fromStdString(entry.label);
        agent.path = std::move(entry.path);
        agent.program = std::move(entry.program);
        agent.removable = entry.removable;
        agent.overridesSystem = entry.overridesSystem;
        agent.identity = entry.identity;
        agents.push_back(std::move(agent));
    }
    // Sorted before being set, so agentsChanged is emitted once, for the sorted list.
    sortAgentsByLabel(agents);
    setAgents(std::move(agents));
}

void TuneModel::removeSelected() {
    std::vector<engine::ListedItem> items;
    std::vector<std::string> paths;
    std::vector<QString> labels;
    // This is the same test as selectedRemovableCount. Each path and label is kept at the index of
    // its item, which removalDone relies on to pair each outcome.
    for (const Agent& agent : m_agents) {
        if (agent.removable && m_selected.contains(agent.pathText()) && !isRemoving(agent.path)) {
            items.push_back(agent.listed());
            paths.push_back(agent.path);
            labels.push_back(agent.label);
        }
    }
    // The selection is cleared even when nothing qualified, which also unticks entries that cannot
    // be removed or are busy.
    setSelected({});
    if (items.empty()) return;

    // The model may be gone when the outcomes arrive; the callback then does nothing.
    QPointer<TuneModel> self(this);
    m_backend.trash(std::move(items), m_anchors,
                    [self, paths, labels](std::vector<engine::RemovalOutcome> outcomes) {
                        if (self) self->removalDone(paths, labels, outcomes);
                    },
                    {});
}

void TuneModel::removalDone(const std::vector<std::string>& paths, const std::vector<QString>& labels,
                            const std::vector<engine::RemovalOutcome>& outcomes) {
    QSet<QString> moved;
    QStringList problems;
    // Outcomes are paired with paths by index, and a path beyond them reads as not attempted. For
    // example, three paths and two outcomes give the third "Could not move <label> to the Trash:
    // not attempted".
    for (size_t i = 0; i < paths.size(); ++i) {
        const QString path = QString::fromStdString(paths[i]);
        const QString failure = i >= outcomes.size()    ? QStringLiteral("not attempted")
                                : outcomes[i].removed() ? QString()
                                                        : toQString(outcomes[i].message);
        if (failure.isEmpty()) {
            moved.insert(path);
        } else if (failure.contains(path)) {
            // The removal's own line names the entry and says what befell it.
            problems << failure;
        } else {
            problems << QStringLiteral("Could not move %1 to the Trash: %2").arg(labels[i], failure);
        }
    }
    if (!moved.isEmpty()) {
        std::vector<Agent> kept;
        for (Agent& agent : m_agents) {
            if (!moved.contains(agent.pathText())) kept.push_back(std::move(agent));
        }
        setAgents(std::move(kept));
    }
    // Said by the list it concerns: the maintenance card's last answer stays.
    setRemovalMessage(problems.join(QLatin1Char('\n')));
}

void sortAgentsByLabel(std::vector<TuneModel::Agent>& agents) {
    // A default-constructed QCollator follows the default locale.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(agents.begin(), agents.end(), [&collator](const TuneModel::Agent& a, const TuneModel::Agent& b) {
        return collator.compare(a.label, b.label) < 0;
    });
}

}  // namespace tolm::model
