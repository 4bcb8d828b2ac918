/*
 * Pure conversions from raw system readings to the Health screen's gauge levels, fractions and
 * texts, plus the title of the reclaim offer.
 */
#include "screens/system/HealthFigures.h"

#include "model/FormatBytes.h"

#include <algorithm>
#include <cmath>

namespace tolm::screens {

GaugeLevel loadLevel(double fraction) {
    if (fraction < 0.7) return GaugeLevel::fine;
    if (fraction < 0.9) return GaugeLevel::warning;
    return GaugeLevel::alert;
}

GaugeLevel batteryLevel(int64_t percent) {
    if (percent >= 41) return GaugeLevel::fine;
    if (percent >= 16) return GaugeLevel::warning;
    return GaugeLevel::alert;
}

double memoryFraction(const services::MemoryStats& memory) {
    if (memory.total < 1) return 0;
    return static_cast<double>(memory.used) / static_cast<double>(memory.total);
}

double diskFraction(const services::VolumeInfo& volume) {
    if (volume.total < 1) return 0;
    // The clamp keeps the fraction from going negative when available exceeds total. For example,
    // total 500 with 520 available gives 0.
    return static_cast<double>(std::max<int64_t>(volume.total - volume.available, 0)) /
           static_cast<double>(volume.total);
}

QString percentText(double fraction) {
    // std::round sends halves away from zero: 0.375 × 100 = 37.5 becomes 38.
    return QString::number(static_cast<long long>(std::round(fraction * 100))) + QLatin1Char('%');
}

QString memoryGBText(int64_t bytes) {
    const double gb = static_cast<double>(bytes) / static_cast<double>(int64_t{1} << 30);
    return QString::number(static_cast<long long>(std::round(gb))) + QStringLiteral(" GB");
}

QString formatUptime(double seconds) {
    // The cast truncates, so 59.9 seconds gives "0m". The example 93784 gives 1 day and 7384
    // seconds, so 2 hours: "1d 2h".
    const auto s = static_cast<long long>(seconds);
    if (s >= 86400) return QStringLiteral("%1d %2h").arg(s / 86400).arg((s % 86400) / 3600);
    if (s >= 3600) return QStringLiteral("%1h %2m").arg(s / 3600).arg((s % 3600) / 60);
    return QStringLiteral("%1m").arg(s / 60);
}

}  // namespace tolm::screens

namespace tolm::screens {

QString reclaimOfferTitle(bool surveyFinished, int64_t safeBytes) {
    // A finished survey with no safe bytes falls through to the search offer.
    if (surveyFinished && safeBytes >= 1) return QStringLiteral("Reclaim ") + model::formatBytes(safeBytes);
    return QStringLiteral("Find junk to clean");
}

}  // namespace tolm::screens
