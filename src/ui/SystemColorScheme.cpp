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

SystemColorScheme::SystemColorScheme(QObject* parent)
    : SystemColorScheme([] { return QDBusConnection::sessionBus(); }, parent) {}

SystemColorScheme::SystemColorScheme(const QDBusConnection& bus, QObject* parent)
    : SystemColorScheme([bus] { return bus; }, parent) {}

SystemColorScheme::SystemColorScheme(std::function<QDBusConnection()> openBus, QObject* parent)
    : QObject(parent),
      m_answer(std::async(std::launch::async, [openBus = std::move(openBus)] { return askPortal(openBus()); })) {
    if (qApp != nullptr) qApp->installEventFilter(this);
    m_last = scheme();
}

// A question still on its way is waited for here (std::async's future does).
SystemColorScheme::~SystemColorScheme() = default;

SystemColorScheme::PortalAnswer SystemColorScheme::askPortal(const QDBusConnection& bus) {
    PortalAnswer answer;
    if (!bus.isConnected()) return answer;
    answer.bus = bus;
    // One call. Not through a QDBusInterface, which first asks the bus for the
    // service's owner and the object's description (two more round trips and
    // a large document to parse), and without starting a portal that is not
    // running: without one the answer is an error at once.
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    read.setAutoStartService(false);
    const QDBusMessage reply = bus.call(read, QDBus::Block, 500);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        if (const auto value = unwrapUint(reply.arguments().constFirst())) answer.scheme = fromPortalValue(*value);
    }
    return answer;
}

void SystemColorScheme::settle() {
    if (!m_answer.valid()) return;
    PortalAnswer answer = m_answer.get();
    if (!answer.bus) return;
    m_portal = answer.scheme;
    // D-Bus signals can only be hooked up by signature.
    answer.bus->connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                        SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    emitIfChanged();
}

SystemColorScheme::Scheme SystemColorScheme::scheme() const {
    if (m_override) return *m_override;
    if (m_portal) return *m_portal;
    return paletteScheme();
}

void SystemColorScheme::setOverride(std::optional<Scheme> pinned) {
    m_override = pinned;
    emitIfChanged();
}

std::optional<SystemColorScheme::Scheme> SystemColorScheme::fromPortalValue(uint value) {
    if (value == 1) return Scheme::dark;
    if (value == 2) return Scheme::light;
    return std::nullopt;
}

bool SystemColorScheme::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) emitIfChanged();
    return QObject::eventFilter(watched, event);
}

void SystemColorScheme::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group != kGroup || key != kKey) return;
    const auto number = unwrapUint(value.variant());
    setPortal(number ? fromPortalValue(*number) : std::nullopt);
}

void SystemColorScheme::setPortal(std::optional<Scheme> value) {
    m_portal = value;
    emitIfChanged();
}

void SystemColorScheme::emitIfChanged() {
    if (scheme() == m_last) return;
    m_last = scheme();
    emit changed();
}

SystemColorScheme::Scheme SystemColorScheme::paletteScheme() const {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5 ? Scheme::dark : Scheme::light;
}

}  // namespace tolm::ui
