/*
 * Turns memory statistics into the Tune screen's pressure word from the share of memory in use.
 */
#include "screens/system/TuneFigures.h"

#include "screens/system/HealthFigures.h"

namespace tolm::screens {

QString pressureWord(const services::MemoryStats& memory) {
    // Without a total there is nothing to judge.
    if (memory.total < 1) return QStringLiteral("normal");
    const double used = memoryFraction(memory);
    if (used < 0.7) return QStringLiteral("normal");
    // For example, 0.75 in use is elevated.
    if (used < 0.9) return QStringLiteral("elevated");
    return QStringLiteral("high");
}

}  // namespace tolm::screens
