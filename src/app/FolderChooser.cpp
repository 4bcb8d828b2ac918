#include "app/FolderChooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace tolm::app {

std::optional<std::string> chooseFolderWithDialog(QWidget* parent) {
    // Opens in the home folder: the working directory of a program started
    // from the desktop is wherever the launcher happened to be.
    // Titled for what the folder is for: the dialog's own title would be
    // "Find Directory".
    QFileDialog dialog(parent, QStringLiteral("Choose a Folder to Survey"), QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A dialog is a window of its own: palettes do not reach it by
    // themselves, and a light chooser over a dark Tolm looks like another
    // program.
    if (parent != nullptr) dialog.setPalette(parent->window()->palette());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString folder = dialog.selectedFiles().constFirst();
    if (folder.isEmpty()) return std::nullopt;
    return QFile::encodeName(folder).toStdString();
}

}  // namespace tolm::app
