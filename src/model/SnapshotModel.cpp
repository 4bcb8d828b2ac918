/*
 * Holds the snapshot listing and runs the thin and delete commands, doing the listing and each
 * command on background jobs and taking their results back on the main thread. Both
 * refreshSnapshots and the end of every command go through loadSnapshots, which stamps each
 * listing with a new generation so that only the newest one is stored. runCommand lets one command
 * run at a time through m_actionRunning. Every change of state emits changed.
 */
#include "model/SnapshotModel.h"

#include "model/ToQString.h"
#include "services/Snapshots.h"

namespace tolm::model {

SnapshotServices systemSnapshotServices() {
    // One flag is shared by the runner and the returned services, so the model's destructor
    // raising it reaches a prompt the runner still has open.
    auto stop = std::make_shared<engine::CancelFlag>();
    return {std::shared_ptr<const services::SnapshotSource>(services::systemSnapshotSource()),
            std::make_shared<const services::AdminRunner>(engine::runChild, services::AdminRunner::kPkexec, stop),
            stop};
}

SnapshotModel::SnapshotModel(SnapshotServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

// m_jobs waits for a listing or a command still running; its result is
// dropped. A prompt nobody answers must not keep a quit waiting.
SnapshotModel::~SnapshotModel() {
    if (m_services.stop) m_services.stop->raise();
    m_jobs.joinAll();
}

void SnapshotModel::beginVisit() {
    // Emits only when there was output to hide, so a visit after a quiet one repaints nothing.
    if (!m_lastActionOutput) return;
    m_lastActionOutput.reset();
    emit changed();
}

void SnapshotModel::refreshSnapshots() {
    m_loading = true;
    emit changed();
    loadSnapshots();
}

void SnapshotModel::loadSnapshots() {
    // Example: a listing starts as generation 3 and a later one as 4; when 3's result comes back
    // it is dropped, and only 4's result updates the state.
    const quint64 generation = ++m_newestListing;
    m_jobs.run([services = m_services] { return services::listSnapshots(kSnapshotVolume, *services.source); },
               [this, generation](services::SnapshotList list) {
                   if (generation != m_newestListing) return;  // a newer listing runs
                   m_loading = false;
                   m_snapshots = std::move(list.snapshots);
                   m_failure = QString::fromStdString(list.failure);
                   if (!list.available) {
                       m_listing = Listing::noTool;
                   } else if (!list.failure.empty()) {
                       m_listing = Listing::failed;
                   } else {
                       m_listing = Listing::listed;
                   }
                   emit changed();
               });
}

void SnapshotModel::thinAction() {
    runCommand([](const SnapshotServices& s) {
        return services::thinSnapshots(kThinBytes, kThinUrgency, kSnapshotVolume, *s.source, *s.runner);
    });
}

void SnapshotModel::deleteAction(const services::LocalSnapshot& snapshot) {
    if (!snapshot.purgeable) return;
    // The snapshot travels by value: the command names its number, whatever
    // the list shows by the time the prompt is answered.
    runCommand(
        [snapshot](const SnapshotServices& s) { return services::deleteSnapshot(snapshot, *s.source, *s.runner); });
}

void SnapshotModel::runCommand(std::function<std::string(const SnapshotServices&)> command) {
    if (m_actionRunning) return;
    m_actionRunning = true;
    emit changed();
    m_jobs.run([services = m_services, command = std::move(command)] { return command(services); },
               [this](std::string text) {
                   m_actionRunning = false;
                   m_lastActionOutput = toQString(text);
                   m_loading = true;
                   emit changed();
                   loadSnapshots();
               });
}

}  // namespace tolm::model
