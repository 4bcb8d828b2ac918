#pragma once
// State of the Apps screen: the applications of the user's Applications
// folder with their footprints, the list order, the scan flags, and the
// uninstall that moves an application and then its leftovers to the Trash.
// The application model creates the one instance, empty and sorted by
// footprint, and keeps it for the whole run.
//
// Threads: the model lives on the main thread. The scan of the Applications
// folder, the footprint pass and the measuring of one application's
// leftovers run as background jobs, each handing its result back in one
// queued call; moves to the Trash go through the backend's BackgroundTrash,
// whose checks and moves run off the main thread. Destroying the model stops
// the scan and joins every job.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "model/AppsCatalogue.h"
#include "model/BackgroundJobs.h"
#include "model/Removal.h"

namespace tolm::model {

class RemovalRegister;

class AppsModel final : public QObject {
    Q_OBJECT
public:
    enum class Sort { footprint, bundle };

    // One installed application, identified by its path.
    using AppEntry = InstalledApp;
    // One existing leftover of an application, identified by its path.
    using Leftover = AppLeftover;

    // The outside world the model works through; tests replace parts of it.
    struct Backend {
        // Where the catalogue looks; main thread, once per request.
        std::function<AppsPlaces()> places;
        // The applications found, largest first; blocking, background thread.
        // Returns early (anything) once the flag is raised.
        std::function<std::vector<AppEntry>(const AppsPlaces&, engine::CancelFlag&)> scanApplications;
        // Data bytes of one application; blocking, background thread.
        // Returns early (a short figure) once the flag is raised.
        std::function<qint64(const AppEntry&, const AppsPlaces&, engine::CancelFlag&)> dataFootprint;
        // The measured leftovers of one application; blocking, background
        // thread. Returns early (short figures) once the flag is raised.
        std::function<std::vector<Leftover>(const AppEntry&, const AppsPlaces&, engine::CancelFlag&)> findLeftovers;
        // Moves listed items to the Trash through the application's one
        // removal path; called on the main thread, returns at once.
        BackgroundTrash trash;
        // What every removal under way holds (the application's register).
        // None: only this model's own uninstalls are busy.
        const RemovalRegister* removals = nullptr;

        // The catalogue on the real file system, the given scan roots guarded,
        // moves through trash.
        static Backend system(std::function<std::vector<std::string>()> scanRoots, BackgroundTrash trash);
    };

    explicit AppsModel(Backend backend, QObject* parent = nullptr);
    ~AppsModel() override;

    Sort sort() const { return m_sort; }
    void setSort(Sort sort);  // notifies when the case differs
    // In scan order: largest application first, then listing order.
    const std::vector<AppEntry>& apps() const { return m_apps; }
    bool loading() const { return m_loading; }
    bool hasScanned() const { return m_hasScanned; }
    // What went wrong in the last uninstall, for the screen's message line;
    // "" when it all went well.
    const QString& message() const { return m_message; }

    // The paths of the listed applications that are busy: being uninstalled
    // here (the application, then its leftovers), or held by a removal under
    // way on another screen. Their rows stay, busy, until that is over.
    std::set<std::string> uninstalling() const;
    bool isUninstalling(const std::string& appPath) const;
    // How the application at appPath goes while it is busy: to the Trash
    // (its uninstall) or, when another screen's removal deletes it, for
    // good; none when it is not busy.
    std::optional<RemovalMode> removalOf(const std::string& appPath) const;

    // The folders the list was taken under, as they were then (home, the XDG
    // folders, the Applications folder); empty before the first list.
    const std::vector<engine::Anchor>& anchors() const { return m_anchors; }

    // Requests a scan of the Applications folder: marks the model scanned
    // and, unless a list is held or a scan runs, starts one. Returns at once;
    // the list arrives with loading false, then the data sizes all together.
    void scan();

    // Where the catalogue looks right now (the Applications folder, the home
    // folder, ...), as the backend reports it.
    AppsPlaces places() const { return m_backend.places(); }

    // apps in the order of sort, largest first; stable, computed on each call.
    std::vector<AppEntry> sortedApps() const;

    // Measures app's leftovers off the main thread and calls done with them
    // on the main thread, unless receiver has gone by then. A place another
    // listed application also claims comes marked as shared.
    void measureLeftovers(const AppEntry& app, QObject* receiver, std::function<void(std::vector<Leftover>)> done);

    // Moves the application to the Trash and, only once it has moved, its
    // own leftovers in order (shared ones stay); each as it was listed, so
    // one that has changed since is refused. Returns at once: the
    // application is uninstalling until the moves are over, then its row
    // goes. When the application cannot be moved nothing else is moved, the
    // row stays and message says why; leftovers that could not be moved are
    // named in message. Returns false, doing nothing, while that application
    // is already uninstalling. Main thread.
    bool uninstall(const AppEntry& app, const std::vector<Leftover>& leftovers);

signals:
    void sortChanged();
    void appsChanged();
    void loadingChanged();
    void hasScannedChanged();
    void messageChanged();
    void uninstallingChanged();

private:
    friend struct AppsModelTestAccess;

    // Written by the model itself; tests write through the friend above.
    void setApps(std::vector<AppEntry> apps);  // notifies on every assignment
    void setLoading(bool loading);
    void setHasScanned(bool hasScanned);
    void setMessage(QString message);

    struct Listing {
        std::vector<AppEntry> apps;
        std::vector<engine::Anchor> anchors;
    };

    void fillFootprints(const AppsPlaces& places);
    void setUninstalling(const std::string& appPath, bool busy);
    // Notifies when uninstalling() differs from what it last said.
    void followUninstalling();
    // The second step of an uninstall: the application has moved.
    void moveLeftovers(const std::string& appPath, const QString& name, const std::vector<Leftover>& leftovers);
    void finishUninstall(const std::string& appPath, const QString& name,
                         const std::vector<engine::RemovalOutcome>& outcomes);

    Backend m_backend;
    Sort m_sort = Sort::footprint;
    std::vector<AppEntry> m_apps;
    bool m_loading = false;
    bool m_hasScanned = false;
    QString m_message;
    // The uninstalls under way, by application path: the application, then
    // its leftovers, so the row stays busy from the first move to the last.
    std::set<std::string> m_uninstalling;
    std::set<std::string> m_uninstallingSaid;  // uninstalling() as last notified
    std::vector<engine::Anchor> m_anchors;
    std::shared_ptr<engine::CancelFlag> m_cancel = std::make_shared<engine::CancelFlag>();
    BackgroundJobs m_jobs{this};
};

// "Total footprint" and "App size": the labels of the two orders.
QString rawValue(AppsModel::Sort sort);
// The order whose label equals text exactly; none for anything else.
std::optional<AppsModel::Sort> appsSortFromRawValue(const QString& text);

}  // namespace tolm::model
