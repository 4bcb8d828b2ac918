/*
 * Resolves icons for desktop entries and files. fileIcon tries the entry's Icon= value first and
 * falls back to the file type's icon. For a file's type, the MIME type's specific theme icon is
 * tried first, then its generic one, then the style's icon.
 */
#include "ui/FileIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace tolm::ui {

QIcon desktopEntryIcon(const QString& iconValue) {
    const QString value = iconValue.trimmed();
    if (value.isEmpty()) return {};
    if (QFileInfo(value).isAbsolute()) {
        if (!QFileInfo(value).isFile()) return {};
        QIcon icon(value);
        // An image that yields neither listed sizes nor a 16-pixel pixmap counts as missing, so
        // fileIcon falls back.
        return icon.availableSizes().isEmpty() && icon.pixmap(16).isNull() ? QIcon() : icon;
    }
    QString name = value;
    // Compiled once and case-insensitive, so a name ending in .PNG loses that suffix as well.
    static const QRegularExpression kImageSuffix(QStringLiteral("\\.(png|svg|xpm)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    name.remove(kImageSuffix);
    return QIcon::fromTheme(name);
}

QIcon fileTypeIcon(const QString& path) {
    const QFileInfo info(path);
    // Folders skip the MIME lookup and take the provider's folder icon.
    if (!info.isDir()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
        QIcon icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
        if (!icon.isNull()) return icon;
    }
    return QFileIconProvider().icon(info);
}

QIcon fileIcon(const QString& iconValue, const QString& path) {
    QIcon icon = desktopEntryIcon(iconValue);
    return icon.isNull() ? fileTypeIcon(path) : icon;
}

}  // namespace tolm::ui
