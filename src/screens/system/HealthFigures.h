#pragma once
// The figures the Health screen shows beside the score: gauge fractions and
// their texts, the warning level of a gauge, and the awake time. Pure
// functions, no state.

#include <QString>

#include <cstdint>

#include "services/MemoryStats.h"
#include "services/VolumeInfo.h"

namespace tolm::screens {

// How worrying a gauge's value is: drawn green, amber or in the alert colour.
enum class GaugeLevel { fine, warning, alert };

// Below 0.7 fine, below 0.9 warning, otherwise alert.
GaugeLevel loadLevel(double fraction);
// 41 % and above fine, 16 % to 40 % warning, 15 % and below alert.
GaugeLevel batteryLevel(int64_t percent);

// used / total; 0 when the total is below 1.
double memoryFraction(const services::MemoryStats& memory);
// max(total - available, 0) / total; 0 when the total is below 1.
double diskFraction(const services::VolumeInfo& volume);

// The fraction as a whole percent, halves away from zero: 0.375 gives "38%".
QString percentText(double fraction);

// Installed memory in whole gigabytes of 2^30 bytes: "16 GB".
QString memoryGBText(int64_t bytes);

// Whole seconds as "3d 4h" from a day on, "5h 7m" from an hour on, else "42m".
QString formatUptime(double seconds);

}  // namespace tolm::screens

namespace tolm::screens {

// The first Improve button: "Reclaim " and the safe amount once a survey has
// finished with safe items, else "Find junk to clean".
QString reclaimOfferTitle(bool surveyFinished, int64_t safeBytes);

}  // namespace tolm::screens
