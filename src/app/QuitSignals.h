#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C in a terminal)
// into an orderly quit on the main thread, so a survey is cancelled and its
// threads joined as with "Quit Tolm". The handler only writes a byte to a
// pipe; the callback runs from the event loop. One instance at a time;
// destroying it restores the previous handlers.

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace tolm::app {

class QuitSignals : public QObject {
public:
    QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    std::function<void()> m_onQuit;
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[3] = {};
};

}  // namespace tolm::app
