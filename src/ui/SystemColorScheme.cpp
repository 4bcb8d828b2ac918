#include "ui/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace tolm::ui {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

std::optional<uint> unwrapUint(QVariant value) {
    // Read wraps the value in one variant more than ReadOne does.
    while (value.canConvert<QDBusVariant>() && value.typeId() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

}  // namespace

SystemColorScheme::SystemColorScheme(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // One call, answered before the first frame so that it has the right
        // palette. Not through a QDBusInterface, which first asks the bus for
        // the service's owner and the object's description (two more round
        // trips and a large document to parse), and without starting a portal
        // that is not running: without one the answer is an error at once.
        QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
        read << kGroup << kKey;
        read.setAutoStartService(false);
        const QDBusMessage reply = bus.call(read, QDBus::Block, 500);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            if (const auto value = unwrapUint(reply.arguments().constFirst())) m_portal = fromPortalValue(*value);
        }
        // D-Bus signals can only be hooked up by signature.
        bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
    if (qApp != nullptr) qApp->installEventFilter(this);
    m_last = scheme();
}

SystemColorScheme::Scheme SystemColorScheme::scheme() const {
    if (m_override) return *m_override;
    if (m_portal) return *m_portal;
    return paletteScheme();
}

void SystemColorScheme::setOverride(std::optional<Scheme> pinned) {
    m_override = pinned;
    if (scheme() != m_last) {
        m_last = scheme();
        emit changed();
    }
}

std::optional<SystemColorScheme::Scheme> SystemColorScheme::fromPortalValue(uint value) {
    if (value == 1) return Scheme::dark;
    if (value == 2) return Scheme::light;
    return std::nullopt;
}

bool SystemColorScheme::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && scheme() != m_last) {
        m_last = scheme();
        emit changed();
    }
    return QObject::eventFilter(watched, event);
}

void SystemColorScheme::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group != kGroup || key != kKey) return;
    const auto number = unwrapUint(value.variant());
    setPortal(number ? fromPortalValue(*number) : std::nullopt);
}

void SystemColorScheme::setPortal(std::optional<Scheme> value) {
    m_portal = value;
    if (scheme() != m_last) {
        m_last = scheme();
        emit changed();
    }
}

SystemColorScheme::Scheme SystemColorScheme::paletteScheme() const {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5 ? Scheme::dark : Scheme::light;
}

}  // namespace tolm::ui
