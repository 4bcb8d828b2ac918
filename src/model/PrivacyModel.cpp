#include "model/PrivacyModel.h"

namespace tolm::model {

PrivacyModel::PrivacyModel(QObject* parent) : QObject(parent) {}

void PrivacyModel::setTraces(std::vector<Trace> traces) {
    m_traces = std::move(traces);
    emit tracesChanged();
}

void PrivacyModel::setSelected(QSet<QString> selected) {
    const bool differs = selected != m_selected;
    m_selected = std::move(selected);
    if (differs) emit selectedChanged();
}

void PrivacyModel::setLoading(bool loading) {
    if (loading == m_loading) return;
    m_loading = loading;
    emit loadingChanged();
}

void PrivacyModel::setHasScanned(bool hasScanned) {
    if (hasScanned == m_hasScanned) return;
    m_hasScanned = hasScanned;
    emit hasScannedChanged();
}

}  // namespace tolm::model
