#pragma once
// A real X server (Xvfb) with a window manager (openbox) and a system tray
// (trayer), for tests that drive the real binary as a person would, through
// xdotool. Everything it starts ends with it. available() is false, with the
// reason in whyNot(), when a program is missing or the session would not
// come up; tests then skip.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tolm::test {

class TraySession {
public:
    TraySession();
    ~TraySession();
    TraySession(const TraySession&) = delete;
    TraySession& operator=(const TraySession&) = delete;

    bool available() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    // ":N", the server's display.
    QString display() const { return m_display; }
    // The environment a client of this display starts with: the test's own,
    // with DISPLAY set and no session bus.
    QProcessEnvironment environment() const { return m_env; }

    // Runs an X client (xdotool, xwininfo) on this display and returns what it
    // printed; empty when it failed or took longer than `timeoutMs`.
    QString run(const QString& program, const QStringList& arguments, int timeoutMs = 5000) const;

    // Ids of the mapped windows of the program whose window class is
    // `className` (decimal, as xdotool prints them): its windows, its menus
    // while they are open and its tray icon.
    std::vector<QString> visibleWindows(const QString& className) const;
    // A window's size, or an empty size when it is gone.
    QSize windowSize(const QString& id) const;
    // The id of the icon named `name` the tray holds (decimal), or empty.
    QString trayIcon(const QString& name) const;

private:
    bool startServer();
    QProcess* startClient(const QString& program, const QStringList& arguments);
    bool waitFor(const std::function<bool()>& ready, int timeoutMs) const;

    QString m_whyNot;
    QString m_display;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;  // server first, ended last
};

}  // namespace tolm::test
