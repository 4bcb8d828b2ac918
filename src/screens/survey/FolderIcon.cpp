#include "screens/survey/FolderIcon.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

#include "ui/Symbols.h"
#include "ui/TolmTheme.h"

namespace tolm::screens {
namespace {

// The theme name for a user folder's path; "folder" for any other path.
// The table is rebuilt only when HOME changes.
QString themeNameFor(const QString& path) {
    static QString cachedHome;
    static QHash<QString, QString> names;
    const QString home = QDir::homePath();
    if (home != cachedHome || names.isEmpty()) {
        cachedHome = home;
        names.clear();
        const std::pair<QStandardPaths::StandardLocation, const char*> folders[] = {
            {QStandardPaths::DesktopLocation, "user-desktop"},
            {QStandardPaths::DocumentsLocation, "folder-documents"},
            {QStandardPaths::DownloadLocation, "folder-download"},
            {QStandardPaths::MusicLocation, "folder-music"},
            {QStandardPaths::PicturesLocation, "folder-pictures"},
            {QStandardPaths::MoviesLocation, "folder-videos"},
            {QStandardPaths::TemplatesLocation, "folder-templates"},
            {QStandardPaths::PublicShareLocation, "folder-publicshare"},
        };
        for (const auto& [location, name] : folders) {
            const QString folder = QStandardPaths::writableLocation(location);
            // An unset user folder falls back to the home folder itself.
            if (!folder.isEmpty() && folder != home) names.insert(folder, QString::fromLatin1(name));
        }
        names.insert(home, QStringLiteral("user-home"));
    }
    return names.value(path, QStringLiteral("folder"));
}

QIcon lookUp(const QString& name) {
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(name); it != cache.constEnd()) return *it;
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() && name != QStringLiteral("folder")) icon = lookUp(QStringLiteral("folder"));
    if (icon.isNull()) {
        // No icon theme at all: a drawn folder in a neutral colour.
        icon = QIcon(ui::Symbols::pixmap("folder.fill", QColor(0x7C, 0x9C, 0xD8), 64));
    }
    cache.insert(name, icon);
    return icon;
}

}  // namespace

QIcon folderIcon(const QString& path) { return lookUp(themeNameFor(path)); }

}  // namespace tolm::screens
