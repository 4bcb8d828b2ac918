/*
 * Turns a snapshot of volume, memory, CPU and battery readings into a score between 0 and 1, maps
 * that score onto five grades, and gives each grade a label, a colour and a one-line message. Each
 * part earns points up to its weight, and the total is divided by the weights of the parts that
 * were read, so a missing disk or battery neither helps nor hurts. The theme-aware colour only
 * passes the grade's own colour through the contrast helper.
 */
#include "screens/system/HealthScore.h"

#include <algorithm>

#include "ui/Contrast.h"
#include "ui/TolmTheme.h"

namespace tolm::screens {

int rawValue(HealthGrade grade) { return static_cast<int>(grade); }

std::optional<HealthGrade> healthGradeFromRawValue(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<HealthGrade>(raw);
}

double healthScore(const HealthReadings& readings) {
    double points = 0;
    // Disk adds 0.5 and battery 0.1 to this divisor only when they are read; with a volume but no
    // battery it ends at 0.9.
    double weight = 0.4;  // memory and CPU always count

    const auto& volume = readings.volume;
    if (volume && volume->total >= 1) {
        weight = 0.9;
        // Clamped at zero so that available space above the total cannot give negative use.
        // Example: total 100 and available 20 give 0.8, which earns 0.3; add half-used memory
        // (0.3) and CPU at 0.2 (0.1) with no battery, and 0.7 / 0.9 is about 0.78, graded good.
        const double used = static_cast<double>(std::max<int64_t>(volume->total - volume->available, 0)) /
                            static_cast<double>(volume->total);
        points += used < 0.75 ? 0.5 : used < 0.9 ? 0.3 : used < 0.97 ? 0.15 : 0.025;
    }

    const auto& memory = readings.memory;
    // A zero total would divide by zero, so it earns the full 0.3 instead.
    if (memory.total < 1) {
        points += 0.3;
    } else {
        const double used = static_cast<double>(memory.used) / static_cast<double>(memory.total);
        points += used < 0.7 ? 0.3 : used < 0.9 ? 0.18 : 0.09;
    }

    const double cpu = readings.cpuUsage;
    points += cpu < 0.7 ? 0.1 : cpu < 0.9 ? 0.06 : 0.03;

    if (readings.power.hasBattery) {
        weight += 0.1;
        const int64_t percent = readings.power.percent;
        // Strictly above 40 earns full credit; exactly 40 earns 0.06, and exactly 15 earns 0.03.
        points += percent > 40 ? 0.1 : percent > 15 ? 0.06 : 0.03;
    }
    return points / weight;
}

HealthGrade healthGrade(double score) {
    // Each bound is inclusive: a score of exactly 0.7 is good, and 0.69 is fair.
    if (score >= 0.85) return HealthGrade::excellent;
    if (score >= 0.7) return HealthGrade::good;
    if (score >= 0.5) return HealthGrade::fair;
    if (score >= 0.3) return HealthGrade::attention;
    return HealthGrade::critical;
}

QString gradeLabel(HealthGrade grade) {
    switch (grade) {
        case HealthGrade::excellent: return QStringLiteral("Excellent");
        case HealthGrade::good: return QStringLiteral("Good");
        case HealthGrade::fair: return QStringLiteral("Fair");
        case HealthGrade::attention: return QStringLiteral("Requires Attention");
        case HealthGrade::critical: return QStringLiteral("Critical");
    }
    return {};
}

QColor gradeColor(HealthGrade grade) {
    switch (grade) {
        case HealthGrade::excellent: return QColor(0x5B, 0xC8, 0xFA);
        case HealthGrade::good: return QColor(0x2F, 0xD3, 0xA5);
        case HealthGrade::fair: return QColor(0xF5, 0xC8, 0x4B);
        case HealthGrade::attention: return QColor(0xF5, 0xA6, 0x23);
        case HealthGrade::critical: return QColor(0xFF, 0x5A, 0x4D);
    }
    return {};
}

QColor gradeColor(HealthGrade grade, const ui::TolmTheme& theme) { return ui::readableText(gradeColor(grade), theme); }

QString healthMessage(HealthGrade grade) {
    switch (grade) {
        case HealthGrade::excellent: return QStringLiteral("Everything looks great — plenty of headroom.");
        case HealthGrade::good: return QStringLiteral("Your computer is in good shape.");
        case HealthGrade::fair: return QStringLiteral("A cleanup would help free things up.");
        case HealthGrade::attention: return QStringLiteral("Worth reclaiming space and easing load.");
        case HealthGrade::critical: return QStringLiteral("Low on resources — clean up soon.");
    }
    return {};
}

}  // namespace tolm::screens
