/*
 * Keeps one visit's snapshot state and runs its listings and administrator commands as jobs of
 * systemTasks(). Each job captures a copy of the services and a QPointer to the panel, so a result
 * that arrives after the panel is gone is dropped. A finished command stores its text, marks the
 * panel loading and starts a new listing; that listing's result then sets the listing state. Each
 * of these state changes emits changed().
 */
#include "screens/system/SnapshotPanel.h"

#include <QPointer>

#include "model/ToQString.h"
#include "screens/system/SystemFigures.h"
#include "screens/system/SystemTasks.h"
#include "services/Snapshots.h"

namespace tolm::screens {

// Both services sit behind shared pointers, so a job that copies them keeps the source and the
// runner alive even after the panel is gone.
SnapshotServices systemSnapshotServices() {
    return {std::shared_ptr<const services::SnapshotSource>(services::systemSnapshotSource()),
            std::make_shared<const services::AdminRunner>()};
}

SnapshotPanel::SnapshotPanel(SnapshotServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

void SnapshotPanel::refreshSnapshots() {
    m_loading = true;
    emit changed();
    loadSnapshots();
}

void SnapshotPanel::loadSnapshots() {
    // Bumping the counter before the job starts makes any listing still in flight stale. For
    // example, listing 3 runs, a delete ends and starts listing 4, and when 3 answers, 3 != 4, so
    // its result is ignored.
    const quint64 generation = ++m_newestListing;
    QPointer<SnapshotPanel> self(this);
    // The work lambda captures only a copy of the services, never the panel, so it can run to its
    // end after the panel is destroyed.
    systemTasks().run([services = m_services] { return services::listSnapshots(kSnapshotVolume, *services.source); },
                      [self, generation](services::SnapshotList list) {
                          if (!self || generation != self->m_newestListing) return;  // left, or a newer listing runs
                          self->m_loading = false;
                          self->m_snapshots = std::move(list.snapshots);
                          self->m_failure = QString::fromStdString(list.failure);
                          // A missing tool takes precedence over a failure text, and a failure
                          // over listed; listed may hold an empty vector.
                          if (!list.available) {
                              self->m_listing = Listing::noTool;
                          } else if (!list.failure.empty()) {
                              self->m_listing = Listing::failed;
                          } else {
                              self->m_listing = Listing::listed;
                          }
                          emit self->changed();
                      });
}

void SnapshotPanel::thinAction() {
    runCommand([](const SnapshotServices& s) {
        return services::thinSnapshots(kThinBytes, kThinUrgency, kSnapshotVolume, *s.source, *s.runner);
    });
}

void SnapshotPanel::deleteAction(const services::LocalSnapshot& snapshot) {
    if (!snapshot.purgeable) return;
    // The snapshot travels by value: the command names its number, whatever
    // the list shows by the time the prompt is answered.
    runCommand(
        [snapshot](const SnapshotServices& s) { return services::deleteSnapshot(snapshot, *s.source, *s.runner); });
}

void SnapshotPanel::runCommand(std::function<std::string(const SnapshotServices&)> command) {
    // A second thin or delete while one runs returns at once, with no signal; the flag clears only
    // in the result handler below.
    if (m_actionRunning) return;
    m_actionRunning = true;
    emit changed();
    QPointer<SnapshotPanel> self(this);
    systemTasks().run([services = m_services, command = std::move(command)] { return command(services); },
                      [self](std::string text) {
                          if (!self) return;
                          self->m_actionRunning = false;
                          self->m_lastActionOutput = model::toQString(text);
                          // Loading is set and announced before the new listing starts, in the
                          // same way as refreshSnapshots, so observers see that the list is stale.
                          self->m_loading = true;
                          emit self->changed();
                          self->loadSnapshots();
                      });
}

}  // namespace tolm::screens
