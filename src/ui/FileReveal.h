#pragma once
// Showing a file in the desktop's file manager, with the file selected.
// Screens hold a FileRevealer so tests can put a recording fake in its place.
// Main thread only.

#include <QString>

#include <string>

namespace tolm::ui {

class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // Asks the file manager to show the item at `path` (raw bytes). Returns
    // at once; what the file manager then shows, for a missing file too, is
    // its own business. Reports no failure.
    virtual void reveal(const std::string& path) = 0;
};

// The desktop's file manager: org.freedesktop.FileManager1.ShowItems on the
// session bus; when no file manager answers there, the item's folder is opened
// with QDesktopServices instead. The D-Bus call is asynchronous, so a slow or
// missing service never stalls the window.
class DesktopFileRevealer final : public FileRevealer {
public:
    void reveal(const std::string& path) override;
};

// The shared desktop revealer (made on first use).
FileRevealer& desktopFileRevealer();

// A file URI for a raw-byte path: "file://" followed by the path with every
// byte outside A-Z a-z 0-9 - _ . ~ / percent-encoded, so a name that is not
// UTF-8 still names the same file.
QString fileUri(const std::string& path);

// The folder holding `path` ("/a/b" gives "/a", "/a" gives "/").
std::string parentFolder(const std::string& path);

}  // namespace tolm::ui
