#pragma once
// Showing a file in the desktop's file manager, with the file selected, and
// opening a folder there. Screens hold a FileRevealer so tests can put a
// recording fake in its place. Main thread only.

#include <QString>

#include <functional>
#include <string>

class QObject;

namespace tolm::ui {

class FileRevealer {
public:
    // Runs once, on the main thread, when no file manager could be reached:
    // none answered on the session bus and no opener could be started. It
    // may run before the request returns, or later; never when the request
    // went out. May be empty.
    using Failed = std::function<void()>;

    virtual ~FileRevealer() = default;
    // Asks the file manager to show the item at `path` (raw bytes), selected
    // in its folder. Returns at once; what the file manager then shows, for a
    // missing file too, is its own business.
    virtual void reveal(const std::string& path, Failed failed) = 0;
    // Asks the file manager to open the folder at `path` itself.
    virtual void openFolder(const std::string& path, Failed failed) = 0;
};

// The desktop's file manager: org.freedesktop.FileManager1 (ShowItems,
// ShowFolders) on the session bus; when no file manager answers there, the
// folder is opened with QDesktopServices instead (the item's folder for
// reveal). The D-Bus call is asynchronous, so a slow or missing service never
// stalls the window. Fails when the fallback cannot start an opener either.
class DesktopFileRevealer final : public FileRevealer {
public:
    void reveal(const std::string& path, Failed failed) override;
    void openFolder(const std::string& path, Failed failed) override;
};

// The shared desktop revealer (made on first use).
FileRevealer& desktopFileRevealer();

// "Couldn't show PATH in its folder: no file manager answered." (the path
// decoded for display).
QString revealFailureMessage(const std::string& path);

// Show in Folder for a screen: asks `revealer` to show `path` and, when no
// file manager answers, hands revealFailureMessage to `say` (the screen's
// message line) unless `screen` is gone by then.
void showInFolder(FileRevealer& revealer, const std::string& path, QObject* screen,
                  std::function<void(const QString&)> say);

// A file URI for a raw-byte path: "file://" followed by the path with every
// byte outside A-Z a-z 0-9 - _ . ~ / percent-encoded, so a name that is not
// UTF-8 still names the same file.
QString fileUri(const std::string& path);

// The folder holding `path` ("/a/b" gives "/a", "/a" gives "/").
std::string parentFolder(const std::string& path);

}  // namespace tolm::ui
