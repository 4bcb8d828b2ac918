#pragma once
// The tests' narrow door into the models: what a test writes directly that,
// in the application, only the model itself or its survey run writes. Each
// struct is a friend of its model and forwards exactly these setters; the
// models' public faces stay what a screen may read and ask.
//
// Thread: the main thread, as the models.

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/AppModel.h"
#include "model/AppsModel.h"
#include "model/DevCleanupModel.h"
#include "model/DuplicatesModel.h"
#include "model/MaintenanceModel.h"
#include "model/PrivacyModel.h"
#include "model/TrashFigures.h"
#include "model/TuneModel.h"

namespace tolm::model {

// The survey's state and results, as a survey run would leave them.
struct AppModelTestAccess {
    static void setScanPhase(AppModel& m, ScanPhase v) { m.setScanPhase(v); }
    static void setItemsScanned(AppModel& m, qint64 v) { m.setItemsScanned(v); }
    static void setBytesScanned(AppModel& m, qint64 v) { m.setBytesScanned(v); }
    static void setCurrentPath(AppModel& m, QString v) { m.setCurrentPath(std::move(v)); }
    static void setBlockedPaths(AppModel& m, qint64 v) { m.setBlockedPaths(v); }
    static void setScanTask(AppModel& m, std::optional<quint64> v) { m.setScanTask(v); }
    static void setRoot(AppModel& m, AppModel::NodePtr v) { m.setRoot(std::move(v)); }
    static void setStats(AppModel& m, std::optional<engine::ScanStats> v) { m.setStats(std::move(v)); }
    static void setReclaimables(AppModel& m, std::vector<engine::Reclaimable> v) { m.setReclaimables(std::move(v)); }
    static void setInsights(AppModel& m, engine::ScanInsights v) { m.setInsights(std::move(v)); }
    static void setHistory(AppModel& m, std::vector<SurveyRecord> v) { m.setHistory(std::move(v)); }
    static void setVolume(AppModel& m, std::optional<services::VolumeInfo> v) { m.setVolume(std::move(v)); }
    static std::optional<quint64> scanTask(const AppModel& m) { return m.scanTask(); }
    // The register the model hands its sibling models.
    static RemovalRegister& removals(const AppModel& m) { return m.removals(); }
    // The one clean-up as the model hands it to the Reclaim screen's model.
    static ReclaimCleanup prepareCleanup(const AppModel& m, bool hardDelete) { return m.prepareCleanup(hardDelete); }
};

// The Trash row's figures, without a measurement.
struct TrashFiguresTestAccess {
    static void setBytes(TrashFigures& t, qint64 v) { t.setBytes(v); }
    static void setAccessible(TrashFigures& t, bool v) { t.setAccessible(v); }
    static void setLoading(TrashFigures& t, bool v) { t.setLoading(v); }
    static void setEmptying(TrashFigures& t, bool v) { t.setEmptying(v); }
};

// A listing as a scan would leave it.
struct AppsModelTestAccess {
    static void setApps(AppsModel& m, std::vector<AppsModel::AppEntry> v) { m.setApps(std::move(v)); }
    static void setMessage(AppsModel& m, QString v) { m.setMessage(std::move(v)); }
};

// Where the Reclaim screen's items come from, and its ticks as given.
struct DevCleanupModelTestAccess {
    static void setItemSource(DevCleanupModel& m, std::function<const ReclaimItems&()> source) {
        m.setItemSource(std::move(source));
    }
    static void setSelected(DevCleanupModel& m, std::unordered_set<std::string> v) { m.setSelected(std::move(v)); }
};

struct DuplicatesModelTestAccess {
    static void setGroups(DuplicatesModel& m, std::vector<DuplicateGroup> v) { m.setGroups(std::move(v)); }
    static void setLoading(DuplicatesModel& m, bool v) { m.setLoading(v); }
    static void setHasScanned(DuplicatesModel& m, bool v) { m.setHasScanned(v); }
    static void setMessage(DuplicatesModel& m, QString v) { m.setMessage(std::move(v)); }
};

struct PrivacyModelTestAccess {
    static void setTraces(PrivacyModel& m, std::vector<PrivacyModel::Trace> v) { m.setTraces(std::move(v)); }
    static void setSelected(PrivacyModel& m, QSet<QString> v) { m.setSelected(std::move(v)); }
    static void setHasScanned(PrivacyModel& m, bool v) { m.setHasScanned(v); }
};

// A fake outside world for what starts from now on.
struct MaintenanceModelTestAccess {
    static void setBackend(MaintenanceModel& m, MaintenanceModel::Backend v) { m.setBackend(std::move(v)); }
};

struct TuneModelTestAccess {
    static void setBackend(TuneModel& m, TuneModel::Backend v) { m.setBackend(std::move(v)); }
    static void setMemory(TuneModel& m, services::MemoryStats v) { m.setMemory(std::move(v)); }
    static void setAgents(TuneModel& m, std::vector<TuneModel::Agent> v) { m.setAgents(std::move(v)); }
    static void setLastOutput(TuneModel& m, std::optional<QString> v) { m.setLastOutput(std::move(v)); }
    static void setRemovalMessage(TuneModel& m, QString v) { m.setRemovalMessage(std::move(v)); }
};

}  // namespace tolm::model
