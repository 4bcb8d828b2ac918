#pragma once
// The one application model: the survey's state, results and history, the
// screen shown and the one removal path. Owns the settings, the Trash figures,
// the quick clean-up and the module models. Main thread only; destroying it
// cancels the survey, stops every removal and clean-up between entries
// (what is left goes back under its own name; a cache tool still running is
// ended), the Trash's emptying and measuring and a duplicate's byte compare,
// and joins its threads.
// Screens read the survey's state and results and ask for a survey or a
// removal; only the survey run (and, in tests, AppModelTestAccess) writes
// them. A setter emits <name>Changed() only
// when the value differs (volume: all three figures; reclaimables: ids by
// position); root, stats, insights and history emit on every assignment.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

#include "engine/common/CancelFlag.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ListedItem.h"
#include "engine/survey/FSNode.h"
#include "engine/survey/ScanInsights.h"
#include "engine/survey/ScanStats.h"
#include "model/AppBackend.h"
#include "model/BackgroundJobs.h"
#include "model/Removal.h"
#include "model/RemovedItem.h"
#include "model/ScanPhase.h"
#include "model/Screen.h"
#include "model/SurveyRecord.h"
#include "services/DeviceInfo.h"
#include "services/VolumeInfo.h"

namespace tolm::model {

class AppSettings;
class ModuleModels;
class QuickCleanup;
class RemovalRegister;
class SurveyRun;
class TrashFigures;

class AppModel final : public QObject {
    Q_OBJECT
public:
    using Backend = AppBackend;
    using ScanPhase = model::ScanPhase;
    using NodePtr = std::shared_ptr<engine::FSNode>;

    explicit AppModel(QObject* parent = nullptr);
    explicit AppModel(Backend backend, QObject* parent = nullptr);
    ~AppModel() override;

    AppSettings& settings() const { return *m_settings; }  // the scan roots start as home
    ModuleModels& modules() const { return *m_modules; }
    TrashFigures* trashFigures() const { return m_trashFigures; }
    QuickCleanup& quickCleanup() const { return *m_quickCleanup; }
    const std::string& home() const { return m_home; }  // as HOME gives it, raw bytes
    const services::DeviceInfo& device() const { return m_device; }
    Screen selection() const { return m_selection; }
    void setSelection(Screen value);

    // --- the survey: state, then results ---
    ScanPhase scanPhase() const { return m_scanPhase; }
    qint64 itemsScanned() const { return m_itemsScanned; }        // files plus folders
    qint64 bytesScanned() const { return m_bytesScanned; }        // allocated bytes
    const QString& currentPath() const { return m_currentPath; }  // for display
    qint64 blockedPaths() const { return m_blockedPaths; }
    void startScan();   // of the scan roots; ignored while one runs; returns at once
    void cancelScan();  // the phase is idle at once, whatever it was
    // The last finished survey's nameless root, one child per scan root (a replaced tree is freed off-thread).
    const NodePtr& root() const { return m_root; }
    const std::optional<engine::ScanStats>& stats() const { return m_stats; }
    const std::vector<engine::Reclaimable>& reclaimables() const { return m_reclaimables; }
    const engine::ScanInsights& insights() const { return m_insights; }
    const std::optional<services::VolumeInfo>& volume() const { return m_volume; }
    // Reads the surveyed volume through the backend when none is known yet,
    // and keeps it (the Overview, shown before any survey).
    void loadVolumeIfUnknown();
    // Available bytes of the surveyed volume, read afresh without being kept
    // when none is known; 0 when that fails (the tray menu).
    qint64 freeSpace() const;

    // Oldest first; read from its file in the background after construction.
    const std::vector<SurveyRecord>& history() const { return m_history; }

    // --- the one removal path of every screen ---
    // The folders the last survey was taken under, as they were: the home
    // and XDG folders at its start and each scan root as it was walked.
    std::vector<engine::Anchor> surveyAnchors() const;
    // Why path may not be removed, for the user, by its text alone: a
    // screen's look before it asks, with no file-system work on its thread.
    // The removal itself checks identities too.
    std::optional<QString> removalRefusal(const std::string& path) const;
    // Removes each listed item unless refused or changed since it was listed
    // (to the Trash, or for good), on a background thread under the rules of
    // now and the listing's anchors (precheck, when set, looks at each item
    // there right before it goes). The items are in the register meanwhile;
    // one that a removal under way holds or lies inside is answered at once
    // ("PATH is already being moved.", "… being deleted." when that one
    // deletes for good), a folder holding one too ("PATH holds NAME, which is
    // being moved."), and neither is touched.
    // Then, on the main thread: what went is pruned from the results by
    // identity (one reclaimablesChanged and insightsChanged), the Trash is
    // measured again, and done gets one outcome per item, in order, unless
    // context is gone by then.
    void removeInBackground(std::vector<engine::ListedItem> items, RemovalMode mode,
                            std::vector<engine::Anchor> anchors, QObject* context, RemovalDone done,
                            RemovalPrecheck precheck = {});
    // Whether a removal under way, started from any screen or clean-up,
    // holds path or a folder holding it (RemovalRegister): a view made afresh
    // while one runs shows it busy too. A folder holding such an item is not
    // busy.
    bool isBeingRemoved(const std::string& path) const;
    // How that removal takes path: to the Trash or for good; none when path
    // is not busy.
    std::optional<RemovalMode> removalOf(const std::string& path) const;

signals:
    void selectionChanged();
    void scanPhaseChanged();
    void itemsScannedChanged();
    void bytesScannedChanged();
    void currentPathChanged();
    void blockedPathsChanged();
    void scanTaskChanged();
    void rootChanged();
    void statsChanged();
    void reclaimablesChanged();
    void insightsChanged();
    void volumeChanged();
    void historyChanged();
    void removingChanged();  // the register of removals under way changed

private:
    friend class SurveyRun;
    friend struct AppModelTestAccess;

    // The run consuming the survey's updates; none before the first or once
    // cancelled. Kept after a survey finishes; emits only for another run.
    std::optional<quint64> scanTask() const { return m_scanTask; }

    // What the survey run writes.
    void setScanPhase(ScanPhase value);
    void setItemsScanned(qint64 value);
    void setBytesScanned(qint64 value);
    void setCurrentPath(QString value);
    void setBlockedPaths(qint64 value);
    void setScanTask(std::optional<quint64> value);
    void setRoot(NodePtr value);
    void setStats(std::optional<engine::ScanStats> value);
    void setReclaimables(std::vector<engine::Reclaimable> value);
    void setInsights(engine::ScanInsights value);
    void setHistory(std::vector<SurveyRecord> value);
    void setVolume(std::optional<services::VolumeInfo> value);
    // The surveyed volume (the first scan root's, else the home's) as the
    // backend reads it now.
    std::optional<services::VolumeInfo> readSurveyedVolume() const;

    // Every removal under way, from any screen or clean-up (removingChanged
    // follows its changes); what one of them removes leaves the results.
    RemovalRegister& removals() const { return *m_removals; }
    // The one clean-up of reclaimable items, under the removal rules of now;
    // the Reclaim screen's model and the quick clean-up run it.
    ReclaimCleanup prepareCleanup(bool hardDelete) const;
    // Home, the scan roots of the settings and the tree, the home trash, and
    // the anchors of the listing the items come from.
    RemovalRules removalRules(std::vector<engine::Anchor> anchors = {}) const;

    // Cuts what a removal took (as it was given it) from the results.
    void pruneRemoved(const std::vector<RemovedItem>& went);
    void releaseInBackground(NodePtr tree);

    Backend m_backend;
    AppSettings* m_settings = nullptr;
    ModuleModels* m_modules = nullptr;
    QuickCleanup* m_quickCleanup = nullptr;
    TrashFigures* m_trashFigures = nullptr;
    RemovalRegister* m_removals = nullptr;
    Screen m_selection = Screen::survey;
    ScanPhase m_scanPhase = ScanPhase::idle;
    qint64 m_itemsScanned = 0, m_bytesScanned = 0, m_blockedPaths = 0;
    QString m_currentPath;
    std::optional<quint64> m_scanTask;
    NodePtr m_root;
    std::optional<engine::ScanStats> m_stats;
    std::vector<engine::Reclaimable> m_reclaimables;
    engine::ScanInsights m_insights;
    std::optional<services::VolumeInfo> m_volume;
    std::vector<SurveyRecord> m_history;
    std::vector<engine::Anchor> m_userFolderAnchors;  // the home and XDG folders as the last survey began
    quint64 m_historyGeneration = 0;                  // counts setHistory calls
    std::string m_home;
    services::DeviceInfo m_device;
    std::unique_ptr<SurveyRun> m_survey;
    // Raised first thing on destruction; every removal's rules carry it.
    std::shared_ptr<engine::CancelFlag> m_quitting = std::make_shared<engine::CancelFlag>();
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
