#pragma once
// The icon shown beside a folder: the desktop icon theme's own icon for the
// home folder and the user folders (Documents, Downloads, ...), a plain folder
// for every other path. Icons are looked up once and cached. Main thread only.

#include <QIcon>
#include <QString>

namespace tolm::screens {

QIcon folderIcon(const QString& path);

}  // namespace tolm::screens
