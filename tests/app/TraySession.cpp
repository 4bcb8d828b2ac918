#include "TraySession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace tolm::test {
namespace {

int indentOf(const QString& line) {
    int indent = 0;
    while (indent < line.size() && line[indent] == QLatin1Char(' ')) ++indent;
    return indent;
}

}  // namespace

TraySession::TraySession() {
    for (const char* program : {"Xvfb", "openbox", "trayer", "xdotool", "xwininfo", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_whyNot = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
            return;
        }
    }
    if (!startServer()) {
        m_whyNot = QStringLiteral("no X server would start");
        return;
    }
    startClient(QStringLiteral("openbox"), {});
    // The window manager is up once it names itself on the root window.
    if (!waitFor(
            [this] {
                return run(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            10000)) {
        m_whyNot = QStringLiteral("openbox did not start");
        return;
    }
    startClient(
        QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
         QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
    // trayer shows its panel once it holds the tray.
    if (!waitFor(
            [this] {
                return run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
                    .contains(QStringLiteral("(\"panel\" \"trayer\")"));
            },
            10000)) {
        m_whyNot = QStringLiteral("trayer did not start");
        return;
    }
}

TraySession::~TraySession() {
    // Clients first, the server last.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        QProcess& process = **it;
        if (process.state() == QProcess::NotRunning) continue;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
}

bool TraySession::startServer() {
    // A free display number: a taken one has a lock file, or its server
    // refuses to start (another test may take it between the two).
    for (int number = 80; number < 200; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) continue;
        auto server = std::make_unique<QProcess>();
        server->setStandardOutputFile(QProcess::nullDevice());
        server->setStandardErrorFile(QProcess::nullDevice());
        server->start(QStringLiteral("Xvfb"),
                      {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server->waitForStarted(5000)) return false;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        QProcess* started = server.get();
        const bool up =
            waitFor([&] { return QFile::exists(socket) || started->state() == QProcess::NotRunning; }, 10000) &&
            started->state() == QProcess::Running;
        m_processes.push_back(std::move(server));
        if (!up) continue;
        m_display = QStringLiteral(":%1").arg(number);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("DISPLAY"), m_display);
        // No session bus: the tray is the X one, and nothing reaches the
        // desktop the tests run under. The address names no socket, so the
        // connection fails at once; left unset, the D-Bus library would
        // instead start a bus for the display from a forked child, which
        // can hang for good in a sanitizer build and hold the program back.
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QStringLiteral("unix:path=/nonexistent/tolm-test-bus"));
        m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Every client finds the server through the environment: a client
        // that cannot connect yet is simply asked again.
        return waitFor([this] { return !run(QStringLiteral("xwininfo"), {QStringLiteral("-root")}).isEmpty(); }, 10000);
    }
    return false;
}

QProcess* TraySession::startClient(const QString& program, const QStringList& arguments) {
    auto client = std::make_unique<QProcess>();
    client->setProcessEnvironment(m_env);
    client->setStandardOutputFile(QProcess::nullDevice());
    client->setStandardErrorFile(QProcess::nullDevice());
    client->start(program, arguments);
    client->waitForStarted(5000);
    m_processes.push_back(std::move(client));
    return m_processes.back().get();
}

bool TraySession::waitFor(const std::function<bool()>& ready, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
    return true;
}

QString TraySession::run(const QString& program, const QStringList& arguments, int timeoutMs) const {
    QProcess client;
    client.setProcessEnvironment(m_env);
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(program, arguments);
    if (!client.waitForFinished(timeoutMs)) {
        client.kill();
        client.waitForFinished(1000);
        return {};
    }
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) return {};
    return QString::fromLocal8Bit(client.readAllStandardOutput());
}

std::vector<QString> TraySession::visibleWindows(const QString& className) const {
    std::vector<QString> ids;
    // By class: Qt names its menus only in _NET_WM_NAME, which --name misses.
    const QString listed =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--class"), QLatin1Char('^') + className + QLatin1Char('$')});
    for (const QString& id : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) ids.push_back(id.trimmed());
    return ids;
}

QSize TraySession::windowSize(const QString& id) const {
    int width = 0;
    int height = 0;
    const QString shell =
        run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("WIDTH="))) width = line.mid(6).toInt();
        if (line.startsWith(QStringLiteral("HEIGHT="))) height = line.mid(7).toInt();
    }
    return {width, height};
}

QString TraySession::trayIcon(const QString& name) const {
    // The icons are windows inside trayer's panel, one level or more below it.
    const QStringList lines =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).split(QLatin1Char('\n'));
    const QString named = QStringLiteral(" \"%1\": ").arg(name);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(QStringLiteral("(\"panel\" \"trayer\")"))) continue;
        const int panelIndent = indentOf(lines[i]);
        for (qsizetype j = i + 1;
             j < lines.size() && (lines[j].trimmed().isEmpty() || indentOf(lines[j]) > panelIndent); ++j) {
            if (!lines[j].contains(named)) continue;
            bool ok = false;
            const qulonglong id = lines[j].trimmed().section(QLatin1Char(' '), 0, 0).toULongLong(&ok, 16);
            return ok ? QString::number(id) : QString();
        }
    }
    return {};
}

}  // namespace tolm::test
