/*
 * Turns volume and snapshot data into the numbers and texts of the System screen, without building
 * any widgets.
 */
#include "screens/system/SystemFigures.h"

#include "model/CountText.h"
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <chrono>

namespace tolm::screens {

std::optional<CapacityFigures> capacityFigures(const std::optional<services::VolumeInfo>& volume) {
    if (!volume) return std::nullopt;
    CapacityFigures figures;
    figures.total = std::max<int64_t>(volume->total, 0);
    figures.free = std::max<int64_t>(volume->available, 0);
    figures.used = std::max<int64_t>(volume->total - volume->available, 0);
    // Reserved is the amount by which the important-use figure exceeds plain available. For
    // example, 12 GB against 10 GB gives 2 GB; a smaller figure gives 0.
    figures.reserved = std::max<int64_t>(volume->importantAvailable - volume->available, 0);
    return figures;
}

QString snapshotKindText(const services::LocalSnapshot& snapshot) {
    return snapshot.isOSUpdate ? QStringLiteral("OS update") : QStringLiteral("Timeline");
}

QString snapshotDateText(const services::LocalSnapshot& snapshot) {
    if (!snapshot.date) return QStringLiteral("no date");
    // The time point becomes milliseconds since the epoch so that QDateTime can read it, and is
    // then formatted in the current locale.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(snapshot.date->time_since_epoch());
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms.count());
    return QLocale().toString(when, QLocale::ShortFormat);
}

QString blockedFoldersText(int64_t blockedPaths) {
    // Zero or a negative count gives an empty text.
    if (blockedPaths < 1) return {};
    return model::countText(blockedPaths, QStringLiteral("folder"), QStringLiteral("folders")) +
           QStringLiteral(" skipped during the scan — normal.");
}

}  // namespace tolm::screens
