/*
 * Creates each module model on its first request, as a child of this object, and then hands back
 * that same instance. ModuleModels is itself a child of the AppModel, so all of these live until
 * the application model goes. Each backend gets the shared removal register from the access
 * object, so every screen sees the same items as busy. Removals go to the Trash through the
 * AppModel's one background removal path.
 */
#include "model/ModuleModels.h"

#include <utility>

#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/AppsModel.h"
#include "model/DevCleanupModel.h"
#include "model/DuplicatesModel.h"
#include "model/MaintenanceModel.h"
#include "model/PrivacyModel.h"
#include "model/SnapshotModel.h"
#include "model/TuneModel.h"

namespace tolm::model {

ModuleModels::ModuleModels(AppModel& app, std::function<engine::ProcessSnapshot()> takeSnapshot, RemovalAccess access)
    : QObject(&app), m_app(app), m_takeSnapshot(std::move(takeSnapshot)), m_access(std::move(access)) {}

ModuleModels::~ModuleModels() = default;

BackgroundTrash ModuleModels::backgroundTrash() {
    // This object is passed as the context for removeInBackground, which ties the delivery of
    // outcomes to this object's lifetime.
    return [this](std::vector<engine::ListedItem> items, std::vector<engine::Anchor> anchors, RemovalDone done,
                  RemovalPrecheck precheck) {
        m_app.removeInBackground(std::move(items), RemovalMode::trash, std::move(anchors), this, std::move(done),
                                 std::move(precheck));
    };
}

PrivacyModel* ModuleModels::privacy() {
    if (!m_privacy) {
        PrivacyModel::Backend backend = PrivacyModel::Backend::system(m_app.home(), m_takeSnapshot, backgroundTrash());
        backend.removals = m_access.removals;
        m_privacy = new PrivacyModel(std::move(backend), this);
    }
    return m_privacy;
}

TuneModel* ModuleModels::tune() {
    if (!m_tune) {
        TuneModel::Backend backend = TuneModel::Backend::system(m_app.home());
        backend.trash = backgroundTrash();
        backend.removals = m_access.removals;
        // Tune gets the same MaintenanceModel that maintenance() hands out, so a command started
        // from either screen shows on both.
        m_tune = new TuneModel(std::move(backend), *maintenance(), this);
    }
    return m_tune;
}

AppsModel* ModuleModels::apps() {
    // Uninstalling goes through the one removal path, so the scan roots, the
    // home folder and the Trash are guarded there too.
    if (!m_apps) {
        // The scan roots are read from the settings at each call, so a change to the settings
        // applies to the next uninstall.
        AppsModel::Backend backend =
            AppsModel::Backend::system([this] { return m_app.settings().scanRoots(); }, backgroundTrash());
        backend.removals = m_access.removals;
        m_apps = new AppsModel(std::move(backend), this);
    }
    return m_apps;
}

DuplicatesModel* ModuleModels::duplicates() {
    if (!m_duplicates) {
        DuplicatesModel::Backend backend = DuplicatesModel::Backend::system(m_app.home(), backgroundTrash());
        backend.removals = m_access.removals;
        m_duplicates = new DuplicatesModel(std::move(backend), this);
    }
    return m_duplicates;
}

MaintenanceModel* ModuleModels::maintenance() {
    if (!m_maintenance) m_maintenance = new MaintenanceModel(MaintenanceModel::Backend::system(), this);
    return m_maintenance;
}

DevCleanupModel* ModuleModels::cleanup() {
    // Reclaim cleans through the application's one clean-up, under the
    // removal rules of the moment it starts, as the quick clean-up does.
    if (!m_cleanup) {
        DevCleanupModel::Backend backend =
            DevCleanupModel::Backend::system(m_access.prepareCleanup, m_app.trashFigures(), m_takeSnapshot);
        // Its items are busy for every screen while it runs, and what went
        // leaves the survey's results.
        backend.cleanup.removals = m_access.removals;
        m_cleanup = new DevCleanupModel(std::move(backend), this);
        // The item source returns the application's current reclaimables on every call rather than
        // a copy taken here.
        m_cleanup->setItemSource([this]() -> const ReclaimItems& { return m_app.reclaimables(); });
    }
    return m_cleanup;
}

SnapshotModel* ModuleModels::snapshots() {
    if (!m_snapshots) m_snapshots = new SnapshotModel(systemSnapshotServices(), this);
    return m_snapshots;
}

}  // namespace tolm::model
