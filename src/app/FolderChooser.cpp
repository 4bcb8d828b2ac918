#include "app/FolderChooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace tolm::app {

std::optional<std::string> chooseFolderWithDialog(QWidget* parent) {
    // Opens in the home folder: the working directory of a program started
    // from the desktop is wherever the launcher happened to be.
    const QString folder = QFileDialog::getExistingDirectory(parent, QString(), QDir::homePath());
    if (folder.isEmpty()) return std::nullopt;
    return QFile::encodeName(folder).toStdString();
}

}  // namespace tolm::app
