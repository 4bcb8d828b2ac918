/*
 * Reveals items through the desktop file manager over D-Bus, and opens a folder with the desktop
 * opener when that fails. reveal and openFolder differ only in the method name and the fallback
 * folder: the item's parent for reveal, the folder itself for openFolder. The call is sent
 * asynchronously. Its watcher runs the fallback on an error reply and then deletes itself. Failed
 * reaches the caller only when the fallback opener fails to start too.
 */
#include "ui/FileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QUrl>

#include "engine/common/PathText.h"

namespace tolm::ui {
namespace {

// Opens `folder` with the desktop's opener; tells `failed` when none starts.
void openWithDesktop(const std::string& folder, const FileRevealer::Failed& failed) {
    // fileUri is already percent-encoded, so fromEncoded takes it as it is rather than encoding it
    // again.
    const bool started = QDesktopServices::openUrl(QUrl::fromEncoded(fileUri(folder).toLatin1()));
    if (!started && failed) failed();
}

// Asks the file manager on the session bus (`method` with the item's URI);
// when it does not answer, opens `fallbackFolder` instead.
void askFileManager(const QString& method, const std::string& path, const std::string& fallbackFolder,
                    FileRevealer::Failed failed) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a session bus the fallback runs at once, so failed can run before reveal
        // returns.
        openWithDesktop(fallbackFolder, failed);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    // The call's two arguments are a list holding the item's URI and an empty string.
    call << QStringList{fileUri(path)} << QString();
    // The reply timeout is 5000 ms; a timeout comes back as an error and so falls back too.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    // The watcher is the connection's context object, so the handler is disconnected when the
    // watcher is deleted.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallbackFolder, failed = std::move(failed)](QDBusPendingCallWatcher* self) {
                         if (self->isError()) openWithDesktop(fallbackFolder, failed);
                         self->deleteLater();
                     });
}

}  // namespace

QString fileUri(const std::string& path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/~"));
}

std::string parentFolder(const std::string& path) {
    const std::string trimmed = engine::trimTrailingSlashes(path);
    const size_t slash = trimmed.rfind('/');
    // A bare name with no slash lies in the current folder.
    if (slash == std::string::npos) return ".";
    // When the only slash is the leading one, the parent is the root.
    if (slash == 0) return "/";
    return trimmed.substr(0, slash);
}

void DesktopFileRevealer::reveal(const std::string& path, Failed failed) {
    askFileManager(QStringLiteral("ShowItems"), path, parentFolder(path), std::move(failed));
}

void DesktopFileRevealer::openFolder(const std::string& path, Failed failed) {
    askFileManager(QStringLiteral("ShowFolders"), path, path, std::move(failed));
}

FileRevealer& desktopFileRevealer() {
    // Made on first use and shared by every caller.
    static DesktopFileRevealer revealer;
    return revealer;
}

QString revealFailureMessage(const std::string& path) {
    return QStringLiteral("Couldn't show %1 in its folder: no file manager answered.")
        .arg(QFile::decodeName(QByteArray::fromStdString(path)));
}

void showInFolder(FileRevealer& revealer, const std::string& path, QObject* screen,
                  std::function<void(const QString&)> say) {
    // The guard becomes null once the screen is destroyed, so a late failure gives no message.
    revealer.reveal(path, [path, guard = QPointer<QObject>(screen), say = std::move(say)] {
        if (guard && say) say(revealFailureMessage(path));
    });
}

}  // namespace tolm::ui
