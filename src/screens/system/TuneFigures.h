#pragma once
// The memory figures of the Tune screen: the pressure word and the width of
// the usage bar. Pure functions, no state.

#include <QString>

#include "services/MemoryStats.h"

namespace tolm::screens {

// "normal" below 0.7 of the memory in use (and without a total), "elevated"
// below 0.9, "high" from 0.9 on.
QString pressureWord(const services::MemoryStats& memory);

// The filled part of a usage bar `width` wide: width × used / total, never
// less than 4 (so an empty bar still shows where it starts).
double usageBarFill(const services::MemoryStats& memory, double width);

}  // namespace tolm::screens
