/*
 * Builds the device header's spec line from the chip, core count, memory size and system version.
 */
#include "ui/DeviceHeaderText.h"

#include "model/CountText.h"
#include <QStringList>

#include <cmath>

namespace tolm::ui {

QString memoryLabel(std::int64_t memoryBytes) {
    // ldexp(1, −30) is 1/2^30, so this divides by 2^30 before rounding.
    const double gib = static_cast<double>(memoryBytes) * std::ldexp(1.0, -30);
    return QString::number(std::llround(gib)) + QStringLiteral(" GB");
}

QString specLine(const QString& chip, std::int64_t cores, std::int64_t memoryBytes, const QString& osVersion) {
    QStringList parts;
    if (!chip.isEmpty()) parts << chip;
    parts << model::countText(cores, QStringLiteral("core"), QStringLiteral("cores"));
    parts << memoryLabel(memoryBytes);
    // The system part is added even when empty; only the chip is skipped.
    parts << osVersion;
    return parts.join(QStringLiteral("  \u00B7  "));
}

}  // namespace tolm::ui
