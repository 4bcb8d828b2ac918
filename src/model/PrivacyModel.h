#pragma once
// The Privacy screen's model: measures the fixed browser-trace table under the
// home folder, keeps the traces that exist with the identity of each location
// as listed, pre-ticks the caches and moves the ticked traces to the Trash.
// The application model creates the one instance and keeps it for the whole
// run.
//
// Thread: the main thread, except the static listing functions. Nothing here
// blocks the main thread: scanIfNeeded() lists, measures and looks at the
// running programs on a background thread (BackgroundJobs) and hands the
// listing back in one queued call; refreshRunning() takes its process
// snapshot (with every process's open files) there too; clearSelected() hands
// the ticked locations to the application's one removal path
// (Backend::trash), whose thread looks at the running programs right before
// the first item goes and leaves a held trace where it is. The destructor
// joins the model's own threads; a result they were still working on is
// dropped, and so is a clear's outcome once the model is gone.
//
// Change notices: traces on every assignment; selected when a plain
// assignment changes the set, and always on setTicked() and when a clear
// ends; runningApps, loading and hasScanned when the value changes; busy
// whenever the register of removals under way changes; runningAppsChanged
// also when openTraces changes, so a view of the held traces has one notice
// to follow.

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/removal/ListedItem.h"
#include "engine/removal/ProcessSnapshot.h"
#include "model/BackgroundJobs.h"
#include "model/PrivacyTraceTable.h"
#include "model/Removal.h"

namespace tolm::model {

class RemovalRegister;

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
        // The identity of each of paths when it was listed (a link's own, the
        // links on the way followed), in the same order: what a clear moves.
        std::vector<engine::ItemIdentity> identities = {};
        QString id() const { return app + kind; }
        // paths with their identities, as a removal is told them.
        std::vector<engine::ListedItem> listedItems() const;
    };

    // One listing of the table, as a scan hands it back: the traces in table
    // order, the folders they were listed under and what the running
    // programs held then.
    struct Listing {
        std::vector<Trace> traces;
        // The home folder and the XDG base folders as the listing began.
        std::vector<engine::Anchor> anchors;
        QSet<QString> runningApps;  // as runningAppsAmong
        QSet<QString> openTraces;   // as openTracesAmong
    };

    // What a clear did besides moving: the ticked traces held back because
    // their browser runs or a program has a file open in them, and the
    // locations that failed to move or were refused.
    struct ClearReport {
        std::vector<Trace> skipped;  // in traces order
        std::vector<engine::RemovalOutcome> failures;
    };

    // The outside world the model works through; tests replace it.
    struct Backend {
        std::string home;  // the home folder, raw bytes, no trailing '/'
        // Allocated bytes of a file or folder (0 when unreadable); short once
        // stop is raised (engine::sizeOfItem). Any thread.
        std::function<std::int64_t(const std::string&, const engine::CancelFlag* stop)> sizeOfItem;
        // The programs running right now (one pass over /proc, with every
        // process's open files). Called on background threads only.
        std::function<engine::ProcessSnapshot()> processSnapshot;
        // Hands listed items to the application's one removal path, to the
        // Trash; returns at once, done follows on the main thread.
        BackgroundTrash trash;
        // What every removal under way holds (the application's register).
        // None: nothing is busy.
        const RemovalRegister* removals = nullptr;

        // The real home folder and item sizes; the running programs and the
        // trash as given.
        static Backend system(std::string home, std::function<engine::ProcessSnapshot()> processSnapshot,
                              BackgroundTrash trash);
    };

    explicit PrivacyModel(Backend backend, QObject* parent = nullptr);
    ~PrivacyModel() override;

    // The home folder the traces are looked for under, raw bytes.
    const std::string& home() const { return m_backend.home; }

    // --- state ---
    // The traces of the last scan, largest first, minus the ones cleared.
    const std::vector<Trace>& traces() const { return m_traces; }
    // The folders the traces were listed under, as they were then: a clear
    // refuses when one of them opens to another folder now.
    const std::vector<engine::Anchor>& anchors() const { return m_anchors; }
    // Ids of the ticked traces.
    const QSet<QString>& selected() const { return m_selected; }
    // Ticks or unticks one trace; notifies every time.
    void setTicked(const QString& id, bool ticked);
    bool loading() const { return m_loading; }
    bool hasScanned() const { return m_hasScanned; }
    // The apps of the trace table whose browser ran at the last check.
    const QSet<QString>& runningApps() const { return m_runningApps; }
    // Ids of the traces a program held at the last check by having a file
    // open at or inside one of their locations, whatever its name.
    const QSet<QString>& openTraces() const { return m_openTraces; }
    // The trace is held: its browser runs, or a program has a file open in it.
    // A held trace stays where it is, ticked or not.
    bool isRunning(const Trace& trace) const {
        return m_runningApps.contains(trace.app) || m_openTraces.contains(trace.id());
    }
    // Ids of the traces with a location a removal under way holds (this
    // screen's clear, or another screen's removal): their rows, counts and
    // figures stay as they are until its outcome is in.
    QSet<QString> busy() const;
    bool isBusy(const Trace& trace) const { return removalOf(trace).has_value(); }
    // How the busy locations of trace go: to the Trash, or for good when a
    // removal under way deletes one; none when the trace is not busy.
    std::optional<RemovalMode> removalOf(const Trace& trace) const;
    // The same for the trace with id; none for an id no trace has.
    std::optional<RemovalMode> removalOf(const QString& id) const;
    // This screen's clear is under way (its checks, its moves).
    bool clearing() const { return m_clearing; }

    // --- behaviour ---
    // Marks a scan as asked for; starts one in the background (listTraces)
    // when no trace is held and none runs. Returns at once.
    void scanIfNeeded();
    // Stores one scan's listing: the traces largest first (equal sizes in
    // table order) with their anchors, the held traces as the listing found
    // them, the "Caches" ticked, loading over.
    void applyTraces(Listing listing);
    // Sum of the sizes of the ticked traces that are not held: what a clear
    // would move now.
    qint64 selectedBytes() const;
    // Looks at the running programs again for the traces held: one process
    // snapshot on a background thread, then runningApps and openTraces from
    // it. Returns at once; a look overtaken by a newer one (or by a clear's)
    // is dropped. Does nothing while no trace is listed.
    void refreshRunning();
    // A look started by refreshRunning() is under way.
    bool lookingAtRunning() const { return m_looksUnderWay > 0; }
    // Hands every location of each ticked trace, with its listed identity and
    // the listing's anchors, to the Trash (Backend::trash), whose register
    // shows those traces busy meanwhile. On the removal's thread, right before the first item
    // goes, the running programs are looked at once: the locations of a trace
    // that is held then stay where they are. When the outcome is in: a trace
    // leaves the list only when all its locations moved; one that kept some
    // keeps those locations and their bytes; held traces stay listed; the
    // held state follows that last look; the ticks of the cleared traces go;
    // cleared(report) follows. Returns whether a clear started: not with
    // nothing ticked (the ticks are emptied all the same), nor while one runs.
    bool clearSelected();

    // Measures the table under home: one trace per definition with at least
    // one existing location (symbolic links followed for the test), in table
    // order, each location with its identity now. Any thread; touches no
    // model state. stop is handed to sizeOfItem: once raised (a quit), the
    // sizes come short and quickly.
    static std::vector<Trace> scanTraces(
        const std::string& home,
        const std::function<std::int64_t(const std::string&, const engine::CancelFlag*)>& sizeOfItem,
        const engine::CancelFlag* stop = nullptr);
    // One whole listing: the user's folders as anchors, then scanTraces, then
    // one process snapshot (when processSnapshot is set) for what it holds.
    // Any thread; blocks.
    static Listing listTraces(
        const std::string& home,
        const std::function<std::int64_t(const std::string&, const engine::CancelFlag*)>& sizeOfItem,
        const std::function<engine::ProcessSnapshot()>& processSnapshot, const engine::CancelFlag* stop = nullptr);
    // The table's apps with a process in the snapshot whose comm or
    // executable base name is one of their running names, in any letter case.
    static QSet<QString> runningAppsAmong(const engine::ProcessSnapshot& snapshot);
    // Ids of the traces with a location that a process of the snapshot has a
    // file open at or inside, or works inside (engine::ProcessSnapshot::holdingOpen).
    static QSet<QString> openTracesAmong(const std::vector<Trace>& traces, const engine::ProcessSnapshot& snapshot);

signals:
    void tracesChanged();
    void selectedChanged();
    void loadingChanged();
    void hasScannedChanged();
    void runningAppsChanged();
    void busyChanged();
    // A clear's outcome is in and the model shows it.
    void cleared(const tolm::model::PrivacyModel::ClearReport& report);

private:
    friend struct PrivacyModelTestAccess;

    // Written by the model itself; tests write through the friend above.
    void setTraces(std::vector<Trace> traces);
    void setSelected(QSet<QString> selected);
    void setLoading(bool loading);
    void setHasScanned(bool hasScanned);
    void setRunningApps(QSet<QString> apps);
    void setOpenTraces(QSet<QString> ids);

    struct ClearLook;
    void finishClear(const std::vector<engine::RemovalOutcome>& outcomes, const ClearLook& look, quint64 generation);

    Backend m_backend;
    std::vector<Trace> m_traces;
    std::vector<engine::Anchor> m_anchors;
    bool m_clearing = false;
    quint64 m_runningLook = 0;  // counts the looks at the running programs started
    int m_looksUnderWay = 0;    // refreshRunning()'s looks not yet in
    QSet<QString> m_selected;
    QSet<QString> m_runningApps;
    QSet<QString> m_openTraces;
    bool m_loading = false;
    bool m_hasScanned = false;
    // Raised when the model goes (a quit): a listing still measuring ends.
    std::shared_ptr<engine::CancelFlag> m_stop = std::make_shared<engine::CancelFlag>();
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
