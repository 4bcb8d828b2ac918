#pragma once
// How the Settings form asks the user for a folder. The application uses the
// platform's folder dialog (application-modal, directories only, one folder);
// tests hand in their own answer so nothing ever waits for a person.
// Main thread only.

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tolm::app {

// The chosen folder as a raw path, or none when the user cancelled.
using FolderChooser = std::function<std::optional<std::string>(QWidget* parent)>;

// A folder dialog titled "Choose a Folder to Survey", opening in the home
// folder.
std::optional<std::string> chooseFolderWithDialog(QWidget* parent);

}  // namespace tolm::app
