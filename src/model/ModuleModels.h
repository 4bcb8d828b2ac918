#pragma once
// The models of the module screens, one of each for the whole run: a screen's
// view is made afresh on every visit and reads and drives the model kept
// here, so what the user ticked or started survives leaving the screen. Each
// model is made on first use; removals go through the application model's
// one removal path. The application model owns the one instance.
//
// Thread: the main thread only.

#include <QObject>

#include <functional>

#include "engine/removal/ProcessSnapshot.h"
#include "model/Removal.h"
#include "model/RemovalAccess.h"

namespace tolm::model {

class AppModel;
class AppsModel;
class DevCleanupModel;
class DuplicatesModel;
class MaintenanceModel;
class PrivacyModel;
class SnapshotModel;
class TuneModel;

class ModuleModels final : public QObject {
    Q_OBJECT
public:
    // takeSnapshot looks at the running programs (any thread); access is the
    // application model's register of removals and its one clean-up.
    ModuleModels(AppModel& app, std::function<engine::ProcessSnapshot()> takeSnapshot, RemovalAccess access);
    ~ModuleModels() override;

    PrivacyModel* privacy();
    TuneModel* tune();
    AppsModel* apps();
    DuplicatesModel* duplicates();
    // Freeing memory and flushing DNS, shared by the Tune and Health screens
    // (the Health screen's own model is made on each visit, over this one).
    MaintenanceModel* maintenance();
    // The Reclaim screen's clean-up, over the application's reclaimable items.
    DevCleanupModel* cleanup();
    // The system volume's local snapshots, for the System screen.
    SnapshotModel* snapshots();

private:
    // The application's one removal path, to the Trash, off the main thread;
    // the outcomes come back while this object lives.
    BackgroundTrash backgroundTrash();

    AppModel& m_app;
    std::function<engine::ProcessSnapshot()> m_takeSnapshot;
    RemovalAccess m_access;
    PrivacyModel* m_privacy = nullptr;
    TuneModel* m_tune = nullptr;
    AppsModel* m_apps = nullptr;
    DuplicatesModel* m_duplicates = nullptr;
    MaintenanceModel* m_maintenance = nullptr;
    DevCleanupModel* m_cleanup = nullptr;
    SnapshotModel* m_snapshots = nullptr;
};

}  // namespace tolm::model
