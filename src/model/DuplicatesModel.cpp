#include "model/DuplicatesModel.h"

namespace tolm::model {

DuplicatesModel::DuplicatesModel(QObject* parent) : QObject(parent) {}

void DuplicatesModel::setGroups(std::vector<DuplicateGroup> groups) {
    m_groups = std::move(groups);
    emit groupsChanged();
}

void DuplicatesModel::setLoading(bool loading) {
    if (loading == m_loading) return;
    m_loading = loading;
    emit loadingChanged();
}

void DuplicatesModel::setHasScanned(bool hasScanned) {
    if (hasScanned == m_hasScanned) return;
    m_hasScanned = hasScanned;
    emit hasScannedChanged();
}

}  // namespace tolm::model
