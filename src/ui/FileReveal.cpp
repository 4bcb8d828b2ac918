#include "ui/FileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

#include "engine/PathText.h"

namespace tolm::ui {
namespace {

void openFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromEncoded(fileUri(parentFolder(path)).toLatin1()));
}

}  // namespace

QString fileUri(const std::string& path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/~"));
}

std::string parentFolder(const std::string& path) {
    const std::string trimmed = engine::trimTrailingSlashes(path);
    const size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return trimmed.substr(0, slash);
}

void DesktopFileRevealer::reveal(const std::string& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{fileUri(path)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path](QDBusPendingCallWatcher* self) {
                         if (self->isError()) openFolder(path);
                         self->deleteLater();
                     });
}

FileRevealer& desktopFileRevealer() {
    static DesktopFileRevealer revealer;
    return revealer;
}

}  // namespace tolm::ui
