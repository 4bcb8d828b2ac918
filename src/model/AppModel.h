#pragma once
// The one application model: settings held in memory, the screen shown, the
// survey's state and results, the Trash figures, the survey history and the
// four module models. Created once at launch and kept for the whole run.
//
// Thread: the main thread only. Every background job it starts (the survey
// engine, classification, Trash measuring and emptying, the quick clean-up,
// releasing an old tree) hands its result back in one queued call; results of
// a survey that is no longer the newest are dropped. Destroying the model
// cancels the running survey and joins every thread it started.
//
// Change notices: each tracked property has a getter, a setter and a
// <name>Changed() signal. A setter always stores the new value but emits only
// when it differs: enums, numbers, flags and texts by value; volume when both
// are none or all three figures are equal; scanRoots path by path;
// reclaimables when the ids differ position by position; scanTask when it is
// another run. root, stats, insights and history emit on every assignment.
// Changes inside the tree's nodes emit nothing for root.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Cleaner.h"
#include "engine/FSNode.h"
#include "engine/FileType.h"
#include "engine/ProcessSnapshot.h"
#include "engine/ReclaimCategory.h"
#include "engine/Reclaimable.h"
#include "engine/ScanInsights.h"
#include "engine/ScanStats.h"
#include "engine/TypeTally.h"
#include "model/AppsModel.h"
#include "model/BackgroundJobs.h"
#include "model/DuplicatesModel.h"
#include "model/HistoryFigures.h"
#include "model/PrivacyModel.h"
#include "model/QuickCleanOutcome.h"
#include "model/ReclaimTicks.h"
#include "model/Removal.h"
#include "model/ScanPhase.h"
#include "model/Screen.h"
#include "model/SurveyRecord.h"
#include "model/TrashFigures.h"
#include "model/TuneModel.h"
#include "services/DeviceInfo.h"
#include "services/TrashService.h"
#include "services/VolumeInfo.h"

namespace tolm::model {

class SurveyRun;

class AppModel final : public QObject {
    Q_OBJECT
public:
    using ScanPhase = model::ScanPhase;
    enum class Audience { normal, developer };
    enum class Appearance { system, light, dark };
    using FolderChange = model::FolderChange;
    using NodePtr = std::shared_ptr<engine::FSNode>;

    // The outside world the model works through; tests replace parts of it.
    // Every member may be called from a background thread except where noted.
    struct Backend {
        // Capacities of the volume holding a path; none when it cannot be read.
        // Called on the main thread.
        std::function<std::optional<services::VolumeInfo>(const std::string&)> readVolumeInfo;
        // Allocated bytes in the Trash; failed when it cannot be listed.
        std::function<services::TrashMeasure()> measureTrash;
        // Removes every entry of the Trash for good and says what it did.
        std::function<services::TrashEmptying()> emptyTrashFolder;
        // Removes one item under the rules (engine::removeItem): a move to
        // the Trash is a rename, never a copy. Called on the main thread by
        // remove(), on a background thread by removeInBackground().
        ItemRemover remove;
        // Cleans the items (to the Trash, or by their tool) under the
        // request's rules; blocks until done (background thread).
        std::function<std::vector<engine::Cleaner::Result>(const std::vector<engine::Reclaimable>&,
                                                           const engine::Cleaner::Request&)>
            cleanItems;
        // The programs running now: one look per call (background thread).
        std::function<engine::ProcessSnapshot()> takeSnapshot;

        static Backend system();
    };

    explicit AppModel(QObject* parent = nullptr);
    explicit AppModel(Backend backend, QObject* parent = nullptr);
    ~AppModel() override;

    // --- settings (memory only) and navigation ---
    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance value);
    Audience audience() const { return m_audience; }
    void setAudience(Audience value);
    Screen selection() const { return m_selection; }
    void setSelection(Screen value);
    // Folders a survey walks, as raw paths; the home folder at first.
    const std::vector<std::string>& scanRoots() const { return m_scanRoots; }
    void setScanRoots(std::vector<std::string> value);
    qint64 ageFilterDays() const { return m_ageFilterDays; }
    void setAgeFilterDays(qint64 value);
    bool hardDeleteEnabled() const { return m_hardDeleteEnabled; }
    void setHardDeleteEnabled(bool value);

    // --- constants ---
    PrivacyModel* privacy() const { return m_privacy; }
    TuneModel* tune() const { return m_tune; }
    AppsModel* apps() const { return m_apps; }
    DuplicatesModel* duplicates() const { return m_duplicates; }
    // The user's ticks in the Reclaim screen, kept for the whole run.
    ReclaimTicks& reclaimTicks() { return m_reclaimTicks; }
    // The home folder as HOME gives it, raw bytes.
    const std::string& home() const { return m_home; }
    const services::DeviceInfo& device() const { return m_device; }

    // --- survey state ---
    ScanPhase scanPhase() const { return m_scanPhase; }
    void setScanPhase(ScanPhase value);
    qint64 itemsScanned() const { return m_itemsScanned; }  // files plus folders
    void setItemsScanned(qint64 value);
    qint64 bytesScanned() const { return m_bytesScanned; }  // allocated bytes
    void setBytesScanned(qint64 value);
    const QString& currentPath() const { return m_currentPath; }  // for display
    void setCurrentPath(QString value);
    qint64 blockedPaths() const { return m_blockedPaths; }
    void setBlockedPaths(qint64 value);
    // The run consuming the current survey's updates; none when cancelled or
    // before the first survey. Kept after a survey finishes.
    std::optional<quint64> scanTask() const { return m_scanTask; }
    void setScanTask(std::optional<quint64> value);

    // --- survey results ---
    // Root of the last finished survey (nameless; one child per scan root).
    // A replaced tree is released on a background thread.
    const NodePtr& root() const { return m_root; }
    void setRoot(NodePtr value);
    const std::optional<engine::ScanStats>& stats() const { return m_stats; }
    void setStats(std::optional<engine::ScanStats> value);
    const std::vector<engine::Reclaimable>& reclaimables() const { return m_reclaimables; }
    void setReclaimables(std::vector<engine::Reclaimable> value);
    const engine::ScanInsights& insights() const { return m_insights; }
    void setInsights(engine::ScanInsights value);
    const std::optional<services::VolumeInfo>& volume() const { return m_volume; }
    void setVolume(std::optional<services::VolumeInfo> value);

    // --- Trash figures (held by trashFigures(), told here as well) ---
    TrashFigures* trashFigures() const { return m_trashFigures; }
    qint64 trashBytes() const { return m_trashFigures->bytes(); }
    void setTrashBytes(qint64 value) { m_trashFigures->setBytes(value); }
    bool trashAccessible() const { return m_trashFigures->accessible(); }
    void setTrashAccessible(bool value) { m_trashFigures->setAccessible(value); }
    bool trashLoading() const { return m_trashFigures->loading(); }
    void setTrashLoading(bool value) { m_trashFigures->setLoading(value); }
    bool emptyingTrash() const { return m_trashFigures->emptying(); }
    void setEmptyingTrash(bool value) { m_trashFigures->setEmptying(value); }

    // --- history, oldest first ---
    // Empty until the history file was read on a background thread after
    // construction; historyChanged() tells when it was, even when the file
    // held nothing.
    const std::vector<SurveyRecord>& history() const { return m_history; }
    void setHistory(std::vector<SurveyRecord> value);

    // --- the survey run ---
    // Starts a survey of scanRoots; ignored while one runs. Returns at once.
    void startScan();
    // Stops the running survey; the phase is idle at once, whatever it was.
    void cancelScan();

    // --- derived figures (computed on every call) ---
    // "1,234 items · 5.6 GB" for the running survey.
    QString progressText() const;
    qint64 reclaimableTotal() const;
    std::vector<engine::Reclaimable> safeReclaimables() const;
    qint64 safeReclaimableBytes() const;
    // Available bytes of the surveyed volume; read afresh (not stored) when
    // no volume is known; 0 when that fails.
    qint64 freeSpace() const;
    // The single scan root's subfolders, or the scan roots; largest first.
    std::vector<NodePtr> topLevelFolders() const;
    std::vector<std::pair<engine::FileType, engine::TypeTally>> typeBreakdown() const;
    std::optional<qint64> daysUntilFull() const;
    std::optional<FolderChanges> folderChanges() const;

    using QuickCleanOutcome = model::QuickCleanOutcome;
    // Hands every "safe" item to the clean-up under the removal rules, off
    // the main thread: to the Trash, or by its tool. An item whose
    // application runs (one look at the running programs per run) is left
    // alone. Then starts a survey. Does nothing with no safe item, or while a
    // quick clean-up already runs. done(outcome) follows on the main thread
    // unless context is gone by then; quickCleanDone() is emitted either way.
    void quickClean(QObject* context = nullptr, std::function<void(const QuickCleanOutcome&)> done = {});
    bool quickCleaning() const { return m_quickCleaning; }
    // The one clean-up of reclaimable items, the quick clean-up's and
    // Reclaim's: prepared now with the removal rules as they stand. Run on a
    // background thread, it looks once at the running programs and skips
    // an item one holds; a folder the rules refuse fails untouched; the
    // others go to the Trash (or for good with hardDelete) or are cleaned by
    // their tool.
    ReclaimCleanup prepareCleanup(bool hardDelete) const;

    // --- Trash actions ---
    // Takes the Trash figure from a finished tree that holds the Trash folder,
    // else measures it.
    void syncTrash(const NodePtr& tree);
    // Measures the Trash in the background; returns at once.
    void refreshTrash();
    // Empties the Trash in the background, measures it and re-reads the
    // volume; ignored while an emptying runs.
    void emptyTrash();

    // --- removing: the one removal path of every screen ---
    // The rules every removal obeys now: the home folder, the scan roots of
    // the settings and of the tree, and the home trash.
    RemovalRules removalRules() const;
    // Why path may not be removed (one line for the user), or none: "/", the
    // home folder, a folder holding it, a scan root and anything in a Trash
    // are refused. A screen asks before it offers a move.
    std::optional<QString> removalRefusal(const std::string& path) const;
    // Removes each path through the backend unless refused (to the Trash, or
    // for good), then prunes what went from the tree, the reclaimable items,
    // the largest files and the disk images (one reclaimablesChanged and one
    // insightsChanged when anything went) and re-measures the Trash. Paths
    // may be folders or files, in the tree or not. One outcome per path, in
    // the order given. Blocks: for a few paths on the main thread.
    std::vector<RemovalOutcome> remove(const std::vector<std::string>& paths, RemovalMode mode);
    std::vector<RemovalOutcome> trash(const std::vector<std::string>& paths) {
        return remove(paths, RemovalMode::trash);
    }
    // As remove(), with the rules' checks and the removals on a background
    // thread (the rules as they stand now); the pruning and done(outcomes)
    // follow on the main thread. done is dropped when context is destroyed
    // first (the model still prunes), and with the model.
    void removeInBackground(std::vector<std::string> paths, RemovalMode mode, QObject* context,
                            std::function<void(std::vector<RemovalOutcome>)> done);
    void trashInBackground(std::vector<std::string> paths, QObject* context,
                           std::function<void(std::vector<RemovalOutcome>)> done) {
        removeInBackground(std::move(paths), RemovalMode::trash, context, std::move(done));
    }

    // Cuts node out of the tree, shrinks its ancestors and drops the items and
    // largest files inside it. Does nothing for a node without parent. Moves
    // nothing on disk: trash() calls it for what moved.
    void removeNode(const NodePtr& node);

    // Builds this survey's history record, appends it to the history file and
    // takes the file's list as history. Blocks on the file: a survey's end
    // writes it through surveyRecord() and a background job instead.
    void recordSurvey(qint64 totalScanned, const NodePtr& tree);
    // This survey's history record: the type totals, the volume figures, the
    // reclaimable total, the folder table (folderSizes of the tree, which
    // the caller may have taken off the main thread) and the scan folders
    // walked (scanRootsOf the tree).
    SurveyRecord surveyRecord(qint64 totalScanned, QMap<QString, qint64> folders, QStringList scanRoots) const;

signals:
    void appearanceChanged();
    void audienceChanged();
    void selectionChanged();
    void scanRootsChanged();
    void ageFilterDaysChanged();
    void hardDeleteEnabledChanged();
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
    void trashBytesChanged();
    void trashAccessibleChanged();
    void trashLoadingChanged();
    void emptyingTrashChanged();
    void historyChanged();
    void quickCleanDone();

private:
    friend class SurveyRun;
    std::string firstRootOrHome() const;
    // Prunes every path that moved, then tells once.
    void pruneMoved(const std::vector<RemovalOutcome>& outcomes);
    // Cuts node out of the tree and drops what lies inside it, untold.
    void cutNode(const NodePtr& node);
    // Drops the items and files at or inside path, untold.
    void dropListedInside(const std::string& path);
    // The size of the file at path as the largest files or the disk images
    // list it; none when neither does.
    std::optional<qint64> listedFileSize(const std::string& path) const;
    void releaseInBackground(NodePtr tree);

    Backend m_backend;

    Appearance m_appearance = Appearance::dark;
    Audience m_audience = Audience::normal;
    PrivacyModel* m_privacy = nullptr;
    TuneModel* m_tune = nullptr;
    AppsModel* m_apps = nullptr;
    DuplicatesModel* m_duplicates = nullptr;
    ReclaimTicks m_reclaimTicks;
    Screen m_selection = Screen::survey;
    ScanPhase m_scanPhase = ScanPhase::idle;
    qint64 m_itemsScanned = 0;
    qint64 m_bytesScanned = 0;
    QString m_currentPath;
    qint64 m_blockedPaths = 0;
    NodePtr m_root;
    std::optional<engine::ScanStats> m_stats;
    std::vector<engine::Reclaimable> m_reclaimables;
    engine::ScanInsights m_insights;
    std::optional<services::VolumeInfo> m_volume;
    TrashFigures* m_trashFigures = nullptr;
    std::vector<SurveyRecord> m_history;
    quint64 m_historyGeneration = 0;  // counts setHistory calls
    std::vector<std::string> m_scanRoots;
    qint64 m_ageFilterDays = 14;
    bool m_hardDeleteEnabled = false;
    std::string m_home;
    services::DeviceInfo m_device;
    std::optional<quint64> m_scanTask;

    bool m_quickCleaning = false;

    std::unique_ptr<SurveyRun> m_survey;
    BackgroundJobs m_jobs{this};
};

// Raw values: "Normal"/"Developer" and "system"/"light"/"dark"; parsing
// matches the text exactly, letter case included.
QString rawValue(AppModel::Audience audience);
std::optional<AppModel::Audience> audienceFromRawValue(const QString& text);
QString rawValue(AppModel::Appearance appearance);
std::optional<AppModel::Appearance> appearanceFromRawValue(const QString& text);

// The folders of tree (its root excluded) of at least minSize bytes, largest
// first (equal sizes in walk order), at most maxCount, keyed by full path.
QMap<QString, qint64> folderSizes(const engine::FSNode& tree, qint64 minSize, int maxCount);
// The scan folders a survey tree holds: its root's children, by full path.
QStringList scanRootsOf(const engine::FSNode& tree);
// What a history record keeps of the folders: those of 20 MB or more, at most 400.
inline constexpr qint64 kHistoryFolderMinSize = 20'000'000;
inline constexpr int kHistoryFolderCount = 400;

}  // namespace tolm::model
