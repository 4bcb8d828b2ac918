#include "ui/BusyText.h"

namespace tolm::ui {

QString busyText() { return QStringLiteral("Moving\u2026"); }

}  // namespace tolm::ui
