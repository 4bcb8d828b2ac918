#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C in a terminal)
// into an orderly quit on the main thread, so a survey is cancelled and its
// threads joined as with "Quit Tolm". The handler only writes a byte to a
// pipe; the callback runs from the event loop. One instance at a time;
// destroying it restores the handlers that were there before the first
// install.
//
// A signal can come while the application is still starting: installEarly(),
// called first thing in main, puts the handlers in place before anything else
// exists. A signal caught then waits in the pipe, and the QuitSignals made
// later acts on it as soon as the event loop runs.

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace tolm::app {

class QuitSignals : public QObject {
public:
    QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;

    // Installs the handlers now, with nobody to call yet. Async-signal-safe
    // setup only; needs no Qt object. Does nothing when already installed.
    static void installEarly();

private:
    std::function<void()> m_onQuit;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace tolm::app
