/*
 * Resolves reduceMotion from an override first, else from a desktop value read on the first call
 * and cached for the process. That value comes from kdeglobals when XDG_CURRENT_DESKTOP names KDE,
 * otherwise from the settings portal over the session bus; a missing file, bus, service, reply or
 * boolean all yield false.
 */
#include "ui/ReduceMotion.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace tolm::ui {
namespace {

// A function-local static, so the override exists whenever it is first touched; empty means follow
// the desktop.
std::optional<bool>& overrideValue() {
    static std::optional<bool> value;
    return value;
}

bool kdeReducesMotion() {
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals");
    if (!QFile::exists(path)) return false;
    QSettings globals(path, QSettings::IniFormat);
    bool ok = false;
    const double factor = globals.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
    // Only an exact factor of 0 counts; a shortened but non-zero factor still leaves motion on.
    return ok && factor == 0.0;
}

bool gnomeReducesMotion() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusInterface portal(QStringLiteral("org.freedesktop.portal.Desktop"),
                          QStringLiteral("/org/freedesktop/portal/desktop"),
                          QStringLiteral("org.freedesktop.portal.Settings"), bus);
    if (!portal.isValid()) return false;
    // Caps how long this first call can block the main thread on a portal that does not answer.
    portal.setTimeout(500);
    const QDBusReply<QDBusVariant> reply = portal.call(
        QStringLiteral("Read"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
    if (!reply.isValid()) return false;
    QVariant value = reply.value().variant();
    // Older portals wrap the value in one more variant.
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    // Only a genuine boolean false turns motion off; any other type leaves it on.
    return value.typeId() == QMetaType::Bool && !value.toBool();
}

bool desktopReducesMotion() {
    // The lambda runs on the first call only, so a later change of the desktop setting is not seen
    // by this process.
    static const bool value = [] {
        const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
        if (desktop.contains("KDE")) return kdeReducesMotion();
        return gnomeReducesMotion();
    }();
    return value;
}

}  // namespace

bool reduceMotion() {
    if (overrideValue()) return *overrideValue();
    return desktopReducesMotion();
}

void setReduceMotionOverride(std::optional<bool> value) { overrideValue() = value; }

}  // namespace tolm::ui
