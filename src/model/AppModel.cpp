#include "model/AppModel.h"

#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/PathText.h"
#include "engine/Trash.h"
#include "model/AppSettings.h"
#include "model/Assign.h"
#include "model/HistoryFile.h"
#include "model/ModuleModels.h"
#include "model/QuickCleanup.h"
#include "model/ReclaimCleaner.h"
#include "model/ResultFigures.h"
#include "model/SurveyRun.h"
#include "model/SurveyTree.h"
#include "model/TrashFigures.h"

namespace tolm::model {
namespace {

// Cuts node out of the tree and shrinks its ancestors.
void cutNode(const AppModel::NodePtr& node) {
    const AppModel::NodePtr parent = node->parent.lock();
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    const qint64 size = node->size;
    for (AppModel::NodePtr ancestor = parent; ancestor; ancestor = ancestor->parent.lock()) ancestor->size -= size;
}

// The file at path as the largest files or the disk images list it; none
// when neither does.
std::optional<engine::LargeFile> listedFile(const engine::ScanInsights& insights, const std::string& path) {
    for (const auto* files : {&insights.topFiles, &insights.diskImages}) {
        for (const engine::LargeFile& file : *files) {
            if (file.path == path) return file;
        }
    }
    return std::nullopt;
}

// A listed file that went leaves its type's totals too.
void subtractFromTypeTotals(engine::ScanInsights& insights, const engine::LargeFile& file) {
    const auto it = insights.typeTotals.find(file.type);
    if (it == insights.typeTotals.end()) return;
    it->second.bytes = std::max<std::int64_t>(0, it->second.bytes - file.size);
    it->second.count = std::max<std::int64_t>(0, it->second.count - 1);
}

// A removed folder's files leave their types' totals as its bytes left the
// tree: by the tally its removal took of them, never below 0.
void subtractFromTypeTotals(engine::ScanInsights& insights, const engine::TypeTotals& removed) {
    for (const auto& [type, tally] : removed) {
        const auto it = insights.typeTotals.find(type);
        if (it == insights.typeTotals.end()) continue;
        it->second.bytes = std::max<std::int64_t>(0, it->second.bytes - tally.bytes);
        it->second.count = std::max<std::int64_t>(0, it->second.count - tally.count);
    }
}

// Drops the items and the listed files at or inside path.
void dropListedInside(const std::string& path, std::vector<engine::Reclaimable>& items,
                      engine::ScanInsights& insights) {
    const auto inside = [&path](const std::string& p) { return engine::isAtOrInside(p, path); };
    std::erase_if(items, [&](const engine::Reclaimable& item) { return inside(item.path); });
    std::erase_if(insights.topFiles, [&](const engine::LargeFile& file) { return inside(file.path); });
    // The disk-image list shows files too; a trashed one must not stay listed.
    std::erase_if(insights.diskImages, [&](const engine::LargeFile& file) { return inside(file.path); });
}

// Where the survey's volume is read: the first scan root, else home.
std::string firstRootOrHome(const AppModel& app) {
    return app.settings().scanRoots().empty() ? app.home() : app.settings().scanRoots().front();
}

}  // namespace

AppModel::AppModel(QObject* parent) : AppModel(Backend::system(), parent) {}

AppModel::AppModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {
    m_home = engine::homeFolder();
    m_settings = new AppSettings(m_home, this);
    m_trashFigures = new TrashFigures(
        {m_backend.measureTrash, m_backend.emptyTrashFolder, [this] { return removalRules().scanRoots; }}, this);
    // Emptying freed space on the volume.
    connect(m_trashFigures, &TrashFigures::emptied, this, [this] {
        if (auto volume = m_backend.readVolumeInfo(firstRootOrHome(*this))) setVolume(volume);
    });
    m_modules = new ModuleModels(*this, m_backend.takeSnapshot);
    m_quickCleanup = new QuickCleanup(*this, m_backend.takeSnapshot, this);
    // A long history file takes seconds to decode: the window must not wait
    // for it. A history set meanwhile (a survey that finished first) is newer
    // than the file's and wins.
    m_jobs.run([] { return readHistory(); },
               [this, generation = m_historyGeneration](std::vector<SurveyRecord> records) {
                   if (generation == m_historyGeneration) setHistory(std::move(records));
               });
    m_device = services::DeviceInfo::current();
    m_survey = std::make_unique<SurveyRun>(*this);
}

AppModel::~AppModel() {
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
    setVolume(m_backend.readVolumeInfo(first));
    setScanTask(m_survey->start(m_settings->scanRoots()));
}

void AppModel::cancelScan() {
    if (m_scanTask) m_survey->cancel();
    setScanTask(std::nullopt);
    setScanPhase(ScanPhase::idle);
}

// ---- derived figures ----

qint64 AppModel::freeSpace() const {
    if (m_volume) return m_volume->available;
    const auto volume = m_backend.readVolumeInfo(firstRootOrHome(*this));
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
        for (const NodePtr& scanRoot : m_root->children) anchors.push_back({scanRoot->name, scanRoot->identity});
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
    std::vector<std::string> paths;
    paths.reserve(items.size());
    for (const engine::ListedItem& item : items) paths.push_back(item.path);
    for (const std::string& path : paths) m_beingRemoved.insert(path);
    if (!paths.empty()) emit removingChanged();
    m_jobs.run([items = std::move(items), mode, rules = removalRules(std::move(anchors)), remove = m_backend.remove,
                precheck = std::move(precheck)]() { return removeEach(items, mode, rules, remove, precheck); },
               [this, receiver, paths = std::move(paths),
                done = std::move(done)](std::vector<engine::RemovalOutcome> outcomes) {
                   pruneRemoved(outcomes);
                   for (const std::string& path : paths) {
                       if (const auto it = m_beingRemoved.find(path); it != m_beingRemoved.end())
                           m_beingRemoved.erase(it);
                   }
                   if (!paths.empty()) emit removingChanged();
                   if (receiver && done) done(std::move(outcomes));
               });
}

bool AppModel::isBeingRemoved(const std::string& path) const {
    return std::any_of(
        m_beingRemoved.begin(), m_beingRemoved.end(),
        // "/" is always refused: it never makes the whole drive look busy.
        [&](const std::string& removing) { return removing != "/" && engine::isAtOrInside(path, removing); });
}

void AppModel::pruneRemoved(const std::vector<engine::RemovalOutcome>& outcomes) {
    bool anyRemoved = false;
    for (const engine::RemovalOutcome& outcome : outcomes) {
        if (!outcome.removed()) continue;
        anyRemoved = true;
        // A folder surveyed under two overlapping scan roots is a node in
        // each; files are never nodes: a listed file's bytes leave its folders.
        const std::vector<NodePtr> nodes = findNodesByPath(m_root, outcome.path);
        if (nodes.empty()) {
            if (const std::optional<engine::LargeFile> file = listedFile(m_insights, outcome.path)) {
                subtractFile(m_root, outcome.path, file->size);
                subtractFromTypeTotals(m_insights, *file);
            }
        }
        if (!nodes.empty()) subtractFromTypeTotals(m_insights, outcome.typeTotals);
        for (const NodePtr& node : nodes) cutNode(node);
        dropListedInside(outcome.path, m_reclaimables, m_insights);
    }
    if (!anyRemoved) return;
    emit reclaimablesChanged();
    emit insightsChanged();
    m_trashFigures->refresh();
}

// ---- history ----

}  // namespace tolm::model
