/*
 * Picks the busy label by removal mode: a permanent deletion says Deleting…, any other mode
 * Moving….
 */
#include "ui/BusyText.h"

namespace tolm::ui {

QString busyText(engine::RemovalMode how) {
    return how == engine::RemovalMode::permanent ? QStringLiteral("Deleting\u2026") : QStringLiteral("Moving\u2026");
}

}  // namespace tolm::ui
