#pragma once
// The local snapshots of the system volume, for the whole run: the last
// listing, whether one is under way, the text of the last thin or delete
// command, and whether such a command is running. Owned once by the module
// models; the System screen's view is made on every visit and reads and
// drives it, so a command still waiting for the administrator when the user
// leaves keeps thin and delete off on the next visit and says what it did
// there.
//
// Main thread only. Listings and commands run on this model's own background
// jobs, which it joins when it goes (a command waiting for the prompt is
// waited for). Each listing carries a generation: only the newest one started
// may store its result, so a slow listing begun before a delete cannot
// overwrite the listing taken after it. One command at a time: thin and
// delete are refused while one runs.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "model/BackgroundJobs.h"
#include "services/AdminRunner.h"
#include "services/LocalSnapshot.h"
#include "services/SnapshotSource.h"

namespace tolm::model {

// Where snapshots come from and how the administrator commands run; tests
// put fakes in their place.
struct SnapshotServices {
    std::shared_ptr<const services::SnapshotSource> source;
    std::shared_ptr<const services::AdminRunner> runner;
    // Raised when the model goes (a quit); the runner ends a prompt still
    // open or a command still running on it. Unset: none.
    std::shared_ptr<engine::CancelFlag> stop{};
};

// snapper (or none) and pkexec, stopping on stop.
SnapshotServices systemSnapshotServices();

// The thin request: 5 GB (decimal) at urgency 4 on the root volume.
inline constexpr std::int64_t kThinBytes = 5'000'000'000;
inline constexpr int kThinUrgency = 4;
inline constexpr const char* kSnapshotVolume = "/";

class SnapshotModel final : public QObject {
    Q_OBJECT
public:
    enum class Listing {
        notYet,  // nothing listed yet
        noTool,  // no snapshot tool set up for the volume
        failed,  // the tool could not list: failure() says why
        listed,  // snapshots() is the listing (maybe empty)
    };

    explicit SnapshotModel(SnapshotServices services, QObject* parent = nullptr);
    ~SnapshotModel() override;

    const std::vector<services::LocalSnapshot>& snapshots() const { return m_snapshots; }
    Listing listing() const { return m_listing; }
    const QString& failure() const { return m_failure; }
    bool loading() const { return m_loading; }
    bool actionRunning() const { return m_actionRunning; }
    // The last command's text; an empty text hides the output line.
    const std::optional<QString>& lastActionOutput() const { return m_lastActionOutput; }

    // A new visit of the System screen: the output of a command that ended
    // before it is not shown again; one still running says what it did
    // when it ends.
    void beginVisit();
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
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
