#include "model/AppModel.h"

#include <QPointer>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/common/PathText.h"
#include "engine/removal/StagedRemoval.h"
#include "engine/removal/Trash.h"
#include "model/AppSettings.h"
#include "model/Assign.h"
#include "model/HistoryFile.h"
#include "model/ModuleModels.h"
#include "model/PruneRemoved.h"
#include "model/QuickCleanup.h"
#include "model/ReclaimCleaner.h"
#include "model/RemovalAccess.h"
#include "model/RemovalRegister.h"
#include "model/ResultFigures.h"
#include "model/SurveyRun.h"
#include "model/TrashFigures.h"

namespace tolm::model {
namespace {

// Where the survey's volume is read: the first scan root, else home.
std::string firstRootOrHome(const AppModel& app) {
    return app.settings().scanRoots().empty() ? app.home() : app.settings().scanRoots().front();
}

}  // namespace

AppModel::AppModel(QObject* parent) : AppModel(Backend::system(), parent) {}

AppModel::AppModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {
    m_home = engine::homeFolder();
    m_settings = new AppSettings(m_home, this);
    m_removals = new RemovalRegister(this);
    connect(m_removals, &RemovalRegister::changed, this, &AppModel::removingChanged);
    connect(m_removals, &RemovalRegister::removed, this, &AppModel::pruneRemoved);
    // Measuring and emptying stop once the model quits: a large Trash must
    // not keep the process running without its window.
    TrashFigures::Backend trash;
    trash.measure = [measure = m_backend.measureTrash, stop = m_quitting](const std::vector<std::string>& scanRoots) {
        return measure(scanRoots, stop.get());
    };
    trash.empty = [empty = m_backend.emptyTrashFolder, stop = m_quitting](const std::vector<std::string>& scanRoots) {
        return empty(scanRoots, stop.get());
    };
    trash.scanRoots = [this] { return removalRules().scanRoots; };
    m_trashFigures = new TrashFigures(std::move(trash), this);
    // Emptying freed space on the volume.
    connect(m_trashFigures, &TrashFigures::emptied, this, [this] {
        if (auto volume = readSurveyedVolume()) setVolume(volume);
    });
    const RemovalAccess removalAccess{m_removals, [this](bool hardDelete) { return prepareCleanup(hardDelete); }};
    m_modules = new ModuleModels(*this, m_backend.takeSnapshot, removalAccess);
    m_quickCleanup = new QuickCleanup(*this, m_backend.takeSnapshot, removalAccess, this);
    // A long history file takes seconds to decode: the window must not wait
    // for it. A history set meanwhile (a survey that finished first) is newer
    // than the file's and wins.
    m_jobs.run([] { return readHistory(); },
               [this, generation = m_historyGeneration](std::vector<SurveyRecord> records) {
                   if (generation == m_historyGeneration) setHistory(std::move(records));
               });
    // What a removal cut short by a killed process left goes back under its
    // own name; what cannot, the next survey lists.
    m_jobs.run([] { engine::recoverStagedRemovals(); }, [] {});
    m_device = services::DeviceInfo::current();
    m_survey = std::make_unique<SurveyRun>(*this);
}

AppModel::~AppModel() {
    // A removal under way stops between entries and puts back what is left:
    // the process must not outlive its window by a whole removal.
    m_quitting->raise();
    // Stop feeding the model before anything of it goes away, then wait for
    // every thread we started; their undelivered results die with us.
    m_survey->shutdown();
    // A module model's work still running (a clean-up, a snapshot command)
    // may call into this model: it is waited for while the model is whole.
    delete m_modules;
    m_modules = nullptr;
    m_jobs.joinAll();
}

// ---- setters ----

void AppModel::setSelection(Screen value) { assign(this, m_selection, std::move(value), &AppModel::selectionChanged); }
void AppModel::setScanPhase(ScanPhase value) {
    assign(this, m_scanPhase, std::move(value), &AppModel::scanPhaseChanged);
}
void AppModel::setItemsScanned(qint64 value) {
    assign(this, m_itemsScanned, std::move(value), &AppModel::itemsScannedChanged);
}
void AppModel::setBytesScanned(qint64 value) {
    assign(this, m_bytesScanned, std::move(value), &AppModel::bytesScannedChanged);
}
void AppModel::setCurrentPath(QString value) {
    assign(this, m_currentPath, std::move(value), &AppModel::currentPathChanged);
}
void AppModel::setBlockedPaths(qint64 value) {
    assign(this, m_blockedPaths, std::move(value), &AppModel::blockedPathsChanged);
}
void AppModel::setScanTask(std::optional<quint64> value) {
    assign(this, m_scanTask, std::move(value), &AppModel::scanTaskChanged);
}
void AppModel::setVolume(std::optional<services::VolumeInfo> value) {
    assign(this, m_volume, std::move(value), &AppModel::volumeChanged);
}

void AppModel::setReclaimables(std::vector<engine::Reclaimable> value) {
    // Items are equal by id alone, so this compares the ids position by
    // position; the new sizes are stored even when nobody is told.
    assign(this, m_reclaimables, std::move(value), &AppModel::reclaimablesChanged);
}

void AppModel::setRoot(NodePtr value) {
    NodePtr old = std::exchange(m_root, std::move(value));
    emit rootChanged();
    releaseInBackground(std::move(old));
}

void AppModel::setStats(std::optional<engine::ScanStats> value) {
    replace(this, m_stats, std::move(value), &AppModel::statsChanged);
}
void AppModel::setInsights(engine::ScanInsights value) {
    replace(this, m_insights, std::move(value), &AppModel::insightsChanged);
}
void AppModel::setHistory(std::vector<SurveyRecord> value) {
    ++m_historyGeneration;
    replace(this, m_history, std::move(value), &AppModel::historyChanged);
}

void AppModel::releaseInBackground(NodePtr tree) {
    // Only the last owner frees; a view still holding the tree frees it later.
    if (!tree || tree.use_count() > 1) return;
    m_jobs.run([tree = std::move(tree)]() mutable { tree.reset(); }, [] {});
}

// ---- survey run ----

void AppModel::startScan() {
    if (m_scanPhase == ScanPhase::scanning) return;
    setScanPhase(ScanPhase::scanning);
    setItemsScanned(0);
    setBytesScanned(0);
    setBlockedPaths(0);
    setReclaimables({});
    setInsights({});
    const std::string first = firstRootOrHome(*this);
    setCurrentPath(QString::fromStdString(first));
    setVolume(readSurveyedVolume());
    setScanTask(m_survey->start(m_settings->scanRoots()));
}

void AppModel::cancelScan() {
    if (m_scanTask) m_survey->cancel();
    setScanTask(std::nullopt);
    setScanPhase(ScanPhase::idle);
}

// ---- derived figures ----

std::optional<services::VolumeInfo> AppModel::readSurveyedVolume() const {
    return m_backend.readVolumeInfo(firstRootOrHome(*this));
}

void AppModel::loadVolumeIfUnknown() {
    if (!m_volume) setVolume(readSurveyedVolume());
}

qint64 AppModel::freeSpace() const {
    const std::optional<services::VolumeInfo> volume = m_volume ? m_volume : readSurveyedVolume();
    return volume ? volume->available : 0;
}

// ---- the one clean-up of reclaimable items ----

ReclaimCleanup AppModel::prepareCleanup(bool hardDelete) const {
    CleanupRequest request;
    request.hardDelete = hardDelete;
    request.rules = removalRules(surveyAnchors());
    return [remove = m_backend.remove, runTool = m_backend.runTool, takeSnapshot = m_backend.takeSnapshot,
            request = std::move(request)](const std::vector<engine::Reclaimable>& items) {
        // An application cleaning its own cache while it runs would corrupt
        // it or rebuild it at once: those are left alone.
        CleanupRequest now = request;
        if (takeSnapshot) now.running = takeSnapshot();
        return runCleaner(items, now, remove, runTool);
    };
}

// ---- moving to the Trash ----

std::vector<engine::Anchor> AppModel::surveyAnchors() const {
    std::vector<engine::Anchor> anchors = m_userFolderAnchors;
    if (m_root) {
        for (const NodePtr& scanRoot : m_root->children) anchors.push_back({scanRoot->name, scanRoot->identity()});
    }
    return anchors;
}

RemovalRules AppModel::removalRules(std::vector<engine::Anchor> anchors) const {
    RemovalRules rules;
    rules.home = m_home;
    rules.scanRoots = m_settings->scanRoots();
    // The tree may come from other scan roots than the settings hold now.
    if (m_root) {
        for (const NodePtr& scanRoot : m_root->children) rules.scanRoots.push_back(scanRoot->path());
    }
    rules.trashFolders = {engine::homeTrashFolder()};
    rules.anchors = std::move(anchors);
    rules.cancel = m_quitting;
    return rules;
}

std::optional<QString> AppModel::removalRefusal(const std::string& path) const {
    if (auto refusal = engine::refusalByText(path, removalRules())) return QString::fromStdString(*refusal);
    return std::nullopt;
}

void AppModel::removeInBackground(std::vector<engine::ListedItem> items, RemovalMode mode,
                                  std::vector<engine::Anchor> anchors, QObject* context, RemovalDone done,
                                  RemovalPrecheck precheck) {
    QPointer<QObject> receiver(context);
    // One removal per item at a time: a second one would find it gone and
    // say so as a failure, or take a folder out from under the first.
    RemovalRegister::Claim claim = m_removals->claim(items, mode);
    std::vector<engine::ListedItem> going = heldOf(std::move(items), claim);
    const RemovalRegister::Ticket ticket = claim.ticket;
    m_jobs.run([going, mode, rules = removalRules(std::move(anchors)), remove = m_backend.remove,
                precheck = std::move(precheck)]() { return removeEach(going, mode, rules, remove, precheck); },
               [this, receiver, ticket, going, answered = std::move(claim.answered),
                done = std::move(done)](std::vector<engine::RemovalOutcome> outcomes) mutable {
                   std::vector<RemovedItem> went;
                   for (std::size_t i = 0; i < outcomes.size() && i < going.size(); ++i) {
                       if (outcomes[i].removed()) went.push_back({going[i], outcomes[i].typeTotals});
                   }
                   // Pruned (removed) before the items show free (changed).
                   m_removals->release(ticket, std::move(went));
                   if (receiver && done) done(inPlaceOfAnswers(std::move(answered), std::move(outcomes)));
               });
}

bool AppModel::isBeingRemoved(const std::string& path) const { return m_removals->isBeingRemoved(path); }

std::optional<RemovalMode> AppModel::removalOf(const std::string& path) const { return m_removals->removalOf(path); }

void AppModel::pruneRemoved(const std::vector<RemovedItem>& went) {
    if (went.empty()) return;
    // A survey under way may have listed them before they went.
    m_survey->noteRemoved(went);
    std::vector<NodePtr> cut;
    model::pruneRemoved(went, m_root, m_reclaimables, m_insights, cut);
    emit reclaimablesChanged();
    emit insightsChanged();
    m_trashFigures->refresh();
    // A cut folder may hold a large tree: it never frees on the window's thread.
    for (NodePtr& node : cut) releaseInBackground(std::move(node));
}

// ---- history ----

}  // namespace tolm::model
