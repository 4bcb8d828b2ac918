#pragma once
// The two texts the device header derives from the machine description.
// Pure, any thread.

#include <QString>

#include <cstdint>

namespace tolm::ui {

// Installed memory in binary gigabytes, rounded to the nearest whole number
// (halves away from zero): 17,179,869,184 bytes give "16 GB", 7.5 × 2^30 "8 GB".
QString memoryLabel(std::int64_t memoryBytes);

// "chip  ·  N cores  ·  memory  ·  system", the chip left out when empty.
QString specLine(const QString& chip, std::int64_t cores, std::int64_t memoryBytes, const QString& osVersion);

}  // namespace tolm::ui
