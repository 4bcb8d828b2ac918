#include "app/OnboardingFlag.h"

#include <QSettings>
#include <QString>

namespace tolm::app {
namespace {

constexpr const char* kOnboardingKey = "tolm.didOnboard";

// Named explicitly so the flag lands in the same file whatever names the
// running QCoreApplication was given.
QSettings store() { return QSettings(QStringLiteral("Tolm"), QStringLiteral("Tolm")); }

}  // namespace

bool didOnboard() { return store().value(QLatin1String(kOnboardingKey), false).toBool(); }

void storeDidOnboard() {
    QSettings settings = store();
    settings.setValue(QLatin1String(kOnboardingKey), true);
    settings.sync();
}

}  // namespace tolm::app
