#pragma once
// The health score: one number between 0 and 1 from how full the home volume
// is, how much memory is in use, the CPU load and the battery charge, and the
// five grades it falls into. Pure functions of the readings, no state.

#include <QColor>
#include <QString>

#include <array>
#include <optional>

#include "services/MemoryStats.h"
#include "services/PowerInfo.h"
#include "services/VolumeInfo.h"

namespace tolm::ui {
struct TolmTheme;
}

namespace tolm::screens {

enum class HealthGrade { excellent = 0, good = 1, fair = 2, attention = 3, critical = 4 };

inline constexpr std::array<HealthGrade, 5> kHealthGrades = {
    HealthGrade::excellent, HealthGrade::good, HealthGrade::fair, HealthGrade::attention, HealthGrade::critical};

// 0 to 4 in case order.
int rawValue(HealthGrade grade);
// None outside 0...4.
std::optional<HealthGrade> healthGradeFromRawValue(int raw);

// The readings the score is made of.
struct HealthReadings {
    std::optional<services::VolumeInfo> volume;  // none: the disk is left out
    services::MemoryStats memory;                // a total of 0 earns memory full credit
    double cpuUsage = 0;                         // 0 to 1
    services::PowerInfo power;                   // no battery: the battery is left out
};

// Weighted mean of disk (0.5), memory (0.3), CPU (0.1) and battery (0.1);
// a missing disk or battery reading is left out of the mean. 0 to 1.
double healthScore(const HealthReadings& readings);

// The band the score falls in; every lower bound belongs to its band.
HealthGrade healthGrade(double score);

QString gradeLabel(HealthGrade grade);
// The grade's own colour (the dots of the scale, the heart badge).
QColor gradeColor(HealthGrade grade);
// The grade's colour for words in `theme`'s palette: deepened, keeping its
// hue, only as far as it needs to read on every ground of the palette. Each
// grade's own colour already reads on the dark palette's grounds.
QColor gradeColor(HealthGrade grade, const ui::TolmTheme& theme);
// The one-line verdict of a grade's band.
QString healthMessage(HealthGrade grade);
inline QString healthMessage(double score) { return healthMessage(healthGrade(score)); }

}  // namespace tolm::screens
