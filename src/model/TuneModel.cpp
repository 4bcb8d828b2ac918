#include "model/TuneModel.h"

namespace tolm::model {

TuneModel::TuneModel(services::MemoryStats memory, QObject* parent)
    : QObject(parent), m_memory(memory) {}

void TuneModel::setMemory(services::MemoryStats memory) {
    m_memory = memory;
    emit memoryChanged();
}

void TuneModel::setAgents(std::vector<Agent> agents) {
    m_agents = std::move(agents);
    emit agentsChanged();
}

void TuneModel::setSelected(QSet<QString> selected) {
    const bool differs = selected != m_selected;
    m_selected = std::move(selected);
    if (differs) emit selectedChanged();
}

void TuneModel::setSearch(QString search) {
    if (search == m_search) return;
    m_search = std::move(search);
    emit searchChanged();
}

void TuneModel::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    emit busyChanged();
}

void TuneModel::setLastOutput(std::optional<QString> lastOutput) {
    if (lastOutput == m_lastOutput) return;
    m_lastOutput = std::move(lastOutput);
    emit lastOutputChanged();
}

void TuneModel::setHasScanned(bool hasScanned) {
    if (hasScanned == m_hasScanned) return;
    m_hasScanned = hasScanned;
    emit hasScannedChanged();
}

}  // namespace tolm::model
