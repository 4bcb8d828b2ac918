#include "model/AppsModel.h"

namespace tolm::model {

AppsModel::AppsModel(QObject* parent) : QObject(parent) {}

void AppsModel::setSort(Sort sort) {
    if (sort == m_sort) return;
    m_sort = sort;
    emit sortChanged();
}

void AppsModel::setApps(std::vector<AppEntry> apps) {
    m_apps = std::move(apps);
    emit appsChanged();
}

void AppsModel::setLoading(bool loading) {
    if (loading == m_loading) return;
    m_loading = loading;
    emit loadingChanged();
}

void AppsModel::setHasScanned(bool hasScanned) {
    if (hasScanned == m_hasScanned) return;
    m_hasScanned = hasScanned;
    emit hasScannedChanged();
}

QString rawValue(AppsModel::Sort sort) {
    return sort == AppsModel::Sort::footprint ? QStringLiteral("Total footprint")
                                              : QStringLiteral("App size");
}

std::optional<AppsModel::Sort> appsSortFromRawValue(const QString& text) {
    for (auto sort : {AppsModel::Sort::footprint, AppsModel::Sort::bundle}) {
        if (rawValue(sort) == text) return sort;
    }
    return std::nullopt;
}

}  // namespace tolm::model
