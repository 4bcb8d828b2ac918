#pragma once
// The memory figure of the Tune screen: the pressure word. Pure functions, no
// state.

#include <QString>

#include "services/MemoryStats.h"

namespace tolm::screens {

// "normal" below 0.7 of the memory in use (and without a total), "elevated"
// below 0.9, "high" from 0.9 on.
QString pressureWord(const services::MemoryStats& memory);

}  // namespace tolm::screens
