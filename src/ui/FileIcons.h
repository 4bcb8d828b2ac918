#pragma once
// Icons for files and applications, from the desktop's icon theme. A
// desktop entry's `Icon=` value is a theme icon name ("org.gnome.Maps",
// "firefox") or an absolute path to an image; a file without one gets the
// icon of its file type (from its MIME type's theme icon, else the style's
// file or folder icon). Never touches the file's contents beyond what the
// MIME lookup reads. Main thread only.

#include <QIcon>
#include <QString>

namespace tolm::ui {

// The icon an `Icon=` value names: the image at an absolute path, or the
// theme icon of that name (a trailing .png, .svg or .xpm on a bare name is
// dropped, as desktop entries sometimes carry one). Null when neither exists.
QIcon desktopEntryIcon(const QString& iconValue);

// The icon of the file type of `path` (a folder's icon for a folder). Never
// null while a style is set.
QIcon fileTypeIcon(const QString& path);

// desktopEntryIcon(iconValue) when that gives one, else fileTypeIcon(path).
QIcon fileIcon(const QString& iconValue, const QString& path);

}  // namespace tolm::ui
