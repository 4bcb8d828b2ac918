#pragma once
// The Privacy screen's model: measures the fixed browser-trace table under the
// home folder, keeps the traces that exist, pre-ticks the caches and moves the
// ticked traces to the Trash. The application model creates the one instance
// and keeps it for the whole run.
//
// Thread: the main thread, except scanTraces(). scanIfNeeded() measures on a
// background thread (BackgroundJobs) and hands the list back in one queued
// call; the destructor joins that thread, and a result it was still working
// on is dropped. Moves to the Trash and the running-browser check (one
// process snapshot with its open files) run on the main thread.
//
// Change notices: traces on every assignment; selected when a plain
// assignment changes the set, and always on setTicked() and when
// clearSelected() empties it; runningApps, loading and hasScanned when the
// value changes; runningAppsChanged also when openTraces changes, so a view
// of the held traces has one notice to follow.

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ProcessSnapshot.h"
#include "model/BackgroundJobs.h"
#include "model/PrivacyTraceTable.h"
#include "model/Removal.h"

namespace tolm::model {

class PrivacyModel final : public QObject {
    Q_OBJECT
public:
    // One clearable trace: a browser's caches, history or cookies, or the
    // recent-items list. Identified by app followed directly by kind.
    struct Trace {
        QString app;                     // browser name, or "System"
        QString kind;                    // "Caches", "History", "Cookies", "Recent items"
        std::vector<std::string> paths;  // existing locations in table order, raw bytes
        std::vector<qint64> sizes;       // allocated bytes of each of paths
        qint64 size = 0;                 // allocated bytes of those locations together
        QString id() const { return app + kind; }
    };

    // What clearSelected() did besides moving: the ticked traces held back
    // because their browser runs, and the locations that failed to move.
    struct ClearReport {
        std::vector<Trace> skipped;  // in traces order
        std::vector<RemovalOutcome> failures;
    };

    // The outside world the model works through; tests replace it.
    struct Backend {
        std::string home;  // the home folder, raw bytes, no trailing '/'
        // Allocated bytes of a file or folder (0 when unreadable). Any thread.
        std::function<std::int64_t(const std::string&)> sizeOfItem;
        // The programs running right now (one pass over /proc). Main thread.
        std::function<engine::ProcessSnapshot()> processSnapshot;
        // Moves each path to the Trash through the application's one
        // removal path; one outcome per path, in order. Main thread.
        std::function<std::vector<RemovalOutcome>(const std::vector<std::string>&)> trash;

        // The real home folder and item sizes; the running programs and the
        // trash as given.
        static Backend system(std::string home, std::function<engine::ProcessSnapshot()> processSnapshot,
                              std::function<std::vector<RemovalOutcome>(const std::vector<std::string>&)> trash);
    };

    explicit PrivacyModel(Backend backend, QObject* parent = nullptr);
    ~PrivacyModel() override;

    // The home folder the traces are looked for under, raw bytes.
    const std::string& home() const { return m_backend.home; }

    // --- state ---
    // The traces of the last scan, largest first, minus the ones cleared.
    const std::vector<Trace>& traces() const { return m_traces; }
    void setTraces(std::vector<Trace> traces);
    // Ids of the ticked traces.
    const QSet<QString>& selected() const { return m_selected; }
    void setSelected(QSet<QString> selected);
    // Ticks or unticks one trace; notifies every time.
    void setTicked(const QString& id, bool ticked);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    bool hasScanned() const { return m_hasScanned; }
    void setHasScanned(bool hasScanned);
    // The apps of the trace table whose browser ran at the last check.
    const QSet<QString>& runningApps() const { return m_runningApps; }
    void setRunningApps(QSet<QString> apps);
    // Ids of the traces a program held at the last check by having a file
    // open at or inside one of their locations, whatever its name.
    const QSet<QString>& openTraces() const { return m_openTraces; }
    void setOpenTraces(QSet<QString> ids);
    // The trace is held: its browser runs, or a program has a file open in it.
    // A held trace stays where it is, ticked or not.
    bool isRunning(const Trace& trace) const {
        return m_runningApps.contains(trace.app) || m_openTraces.contains(trace.id());
    }

    // --- behaviour ---
    // Marks a scan as asked for; starts one in the background when no trace
    // is held and none runs. Returns at once.
    void scanIfNeeded();
    // Stores one scan's traces: largest first (equal sizes in table order),
    // the "Caches" ticked, loading over; the running programs are looked at
    // afresh first (one snapshot) for the held traces among them.
    void applyTraces(std::vector<Trace> traces);
    // Sum of the sizes of the ticked traces that are not held: what a clear
    // would move now.
    qint64 selectedBytes() const;
    // Takes one process snapshot and sets runningApps and openTraces from it.
    void refreshRunning();
    // Checks the running browsers again, then moves every location of each
    // ticked trace whose browser is not running to the Trash. A trace leaves
    // the list only when all its locations moved; one that kept some keeps
    // those locations and their bytes. Skipped traces stay listed. Every tick
    // is cleared afterwards.
    ClearReport clearSelected();

    // Measures the table under home: one trace per definition with at least
    // one existing location (symbolic links followed for the test), in table
    // order. Any thread; touches no model state.
    static std::vector<Trace> scanTraces(const std::string& home,
                                         const std::function<std::int64_t(const std::string&)>& sizeOfItem);
    // The table's apps with a process in the snapshot whose comm or
    // executable base name is one of their running names, in any letter case.
    static QSet<QString> runningAppsAmong(const engine::ProcessSnapshot& snapshot);
    // Ids of the traces with a location that a process of the snapshot has a
    // file open at or inside (engine::ProcessSnapshot::holdingOpen).
    static QSet<QString> openTracesAmong(const std::vector<Trace>& traces, const engine::ProcessSnapshot& snapshot);

signals:
    void tracesChanged();
    void selectedChanged();
    void loadingChanged();
    void hasScannedChanged();
    void runningAppsChanged();

private:
    Backend m_backend;
    std::vector<Trace> m_traces;
    QSet<QString> m_selected;
    QSet<QString> m_runningApps;
    QSet<QString> m_openTraces;
    bool m_loading = false;
    bool m_hasScanned = false;
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
