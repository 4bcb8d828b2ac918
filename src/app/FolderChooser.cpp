#include "app/FolderChooser.h"

#include <QFile>
#include <QFileDialog>

namespace tolm::app {

std::optional<std::string> chooseFolderWithDialog(QWidget* parent) {
    const QString folder = QFileDialog::getExistingDirectory(parent);
    if (folder.isEmpty()) return std::nullopt;
    return QFile::encodeName(folder).toStdString();
}

}  // namespace tolm::app
