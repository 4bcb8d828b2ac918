#pragma once
// What the System screen knows about the local snapshots during one visit:
// the last listing, whether one is under way, the text of the last thin or
// delete command, and whether such a command is running. Made afresh on each
// visit; dropping it drops every later result of its jobs.
//
// Main thread only. Listings and commands run on systemTasks() threads.
// Each listing carries a generation: only the newest one started may store
// its result, so a slow listing begun before a delete cannot overwrite the
// listing taken after it. One command at a time: thin and delete are refused
// while one runs.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "services/AdminRunner.h"
#include "services/LocalSnapshot.h"
#include "services/SnapshotSource.h"

namespace tolm::screens {

// Where snapshots come from and how the administrator commands run; tests
// put fakes in their place.
struct SnapshotServices {
    std::shared_ptr<const services::SnapshotSource> source;
    std::shared_ptr<const services::AdminRunner> runner;
};

// snapper (or none) and pkexec.
SnapshotServices systemSnapshotServices();

class SnapshotPanel final : public QObject {
    Q_OBJECT
public:
    enum class Listing {
        notYet,  // nothing listed during this visit
        noTool,  // no snapshot tool set up for the volume
        failed,  // the tool could not list: failure() says why
        listed,  // snapshots() is the listing (maybe empty)
    };

    explicit SnapshotPanel(SnapshotServices services, QObject* parent = nullptr);

    const std::vector<services::LocalSnapshot>& snapshots() const { return m_snapshots; }
    Listing listing() const { return m_listing; }
    const QString& failure() const { return m_failure; }
    bool loading() const { return m_loading; }
    bool actionRunning() const { return m_actionRunning; }
    // The last command's text; an empty text hides the output line.
    const std::optional<QString>& lastActionOutput() const { return m_lastActionOutput; }

    // Starts a listing of the root volume's snapshots.
    void refreshSnapshots();
    // Asks snapper to free 5 GB; then lists again. Ignored while a command runs.
    void thinAction();
    // Deletes exactly this snapshot (by its number); then lists again.
    // Ignored while a command runs or when the snapshot is not purgeable.
    void deleteAction(const services::LocalSnapshot& snapshot);

signals:
    void changed();

private:
    void loadSnapshots();
    void runCommand(std::function<std::string(const SnapshotServices&)> command);

    SnapshotServices m_services;
    std::vector<services::LocalSnapshot> m_snapshots;
    Listing m_listing = Listing::notYet;
    QString m_failure;
    bool m_loading = false;
    bool m_actionRunning = false;
    std::optional<QString> m_lastActionOutput;
    quint64 m_newestListing = 0;
};

}  // namespace tolm::screens
