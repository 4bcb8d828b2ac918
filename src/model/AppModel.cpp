#include "model/AppModel.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/PathText.h"
#include "engine/Trash.h"
#include "model/Assign.h"
#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/HistoryFile.h"
#include "model/SurveyRun.h"
#include "model/SurveyTree.h"
#include "services/MemoryStats.h"

namespace tolm::model {

AppModel::AppModel(QObject* parent) : AppModel(Backend::system(), parent) {}

AppModel::AppModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {
    m_home = engine::homeFolder();
    m_trashFigures = new TrashFigures({m_backend.measureTrash, m_backend.emptyTrashFolder}, this);
    connect(m_trashFigures, &TrashFigures::bytesChanged, this, &AppModel::trashBytesChanged);
    connect(m_trashFigures, &TrashFigures::accessibleChanged, this, &AppModel::trashAccessibleChanged);
    connect(m_trashFigures, &TrashFigures::loadingChanged, this, &AppModel::trashLoadingChanged);
    connect(m_trashFigures, &TrashFigures::emptyingChanged, this, &AppModel::emptyingTrashChanged);
    // Emptying freed space on the volume.
    connect(m_trashFigures, &TrashFigures::emptied, this, [this] {
        if (auto volume = m_backend.readVolumeInfo(firstRootOrHome())) setVolume(volume);
    });
    m_privacy = new PrivacyModel(
        PrivacyModel::Backend::system(m_home, m_backend.takeSnapshot,
                                      [this](const std::vector<std::string>& paths) { return trash(paths); }),
        this);
    TuneModel::Backend tune = TuneModel::Backend::system();
    tune.moveToTrash = [this](const std::vector<std::string>& paths) { return trash(paths); };
    m_tune = new TuneModel(std::move(tune), this);
    // Uninstalling and removing copies go through the one removal path, so
    // the scan roots, the home folder and the Trash are guarded there too.
    m_apps = new AppsModel(
        AppsModel::Backend::system([this] { return m_scanRoots; },
                                   [this](const std::string& path) { return std::move(trash({path}).front()); }),
        this);
    m_duplicates = new DuplicatesModel(
        DuplicatesModel::Backend::system([this](const std::vector<std::string>& paths) { return trash(paths); }), this);
    // A long history file takes seconds to decode: the window must not wait
    // for it. A history set meanwhile (a survey that finished first) is newer
    // than the file's and wins.
    m_jobs.run([] { return readHistory(); },
               [this, generation = m_historyGeneration](std::vector<SurveyRecord> records) {
                   if (generation == m_historyGeneration) setHistory(std::move(records));
               });
    m_scanRoots = {m_home};
    m_device = services::DeviceInfo::current();
    m_survey = std::make_unique<SurveyRun>(*this);
}

AppModel::~AppModel() {
    // Stop feeding the model before anything of it goes away, then wait for
    // every thread we started; their undelivered results die with us.
    m_survey->shutdown();
    m_jobs.joinAll();
}

// ---- setters ----

void AppModel::setAppearance(Appearance value) {
    assign(this, m_appearance, std::move(value), &AppModel::appearanceChanged);
}
void AppModel::setAudience(Audience value) { assign(this, m_audience, std::move(value), &AppModel::audienceChanged); }
void AppModel::setSelection(Screen value) { assign(this, m_selection, std::move(value), &AppModel::selectionChanged); }
void AppModel::setScanRoots(std::vector<std::string> value) {
    assign(this, m_scanRoots, std::move(value), &AppModel::scanRootsChanged);
}
void AppModel::setAgeFilterDays(qint64 value) {
    assign(this, m_ageFilterDays, std::move(value), &AppModel::ageFilterDaysChanged);
}
void AppModel::setHardDeleteEnabled(bool value) {
    assign(this, m_hardDeleteEnabled, std::move(value), &AppModel::hardDeleteEnabledChanged);
}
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

std::string AppModel::firstRootOrHome() const { return m_scanRoots.empty() ? m_home : m_scanRoots.front(); }

// ---- survey run ----

void AppModel::startScan() {
    if (m_scanPhase == ScanPhase::scanning) return;
    setScanPhase(ScanPhase::scanning);
    setItemsScanned(0);
    setBytesScanned(0);
    setBlockedPaths(0);
    setReclaimables({});
    setInsights({});
    const std::string first = firstRootOrHome();
    setCurrentPath(QString::fromStdString(first));
    setVolume(m_backend.readVolumeInfo(first));
    setScanTask(m_survey->start(m_scanRoots));
}

void AppModel::cancelScan() {
    if (m_scanTask) m_survey->cancel();
    setScanTask(std::nullopt);
    setScanPhase(ScanPhase::idle);
}

// ---- derived figures ----

QString AppModel::progressText() const {
    return groupedCountText(m_itemsScanned, QStringLiteral("item"), QStringLiteral("items")) +
           QStringLiteral(" \u00B7 ") + formatBytes(m_bytesScanned);
}

qint64 AppModel::reclaimableTotal() const {
    qint64 total = 0;
    for (const auto& item : m_reclaimables) total += item.size;
    return total;
}

std::vector<engine::Reclaimable> AppModel::safeReclaimables() const {
    std::vector<engine::Reclaimable> items;
    for (const auto& item : m_reclaimables) {
        if (item.safety == engine::ReclaimSafety::safe) items.push_back(item);
    }
    return items;
}

qint64 AppModel::safeReclaimableBytes() const {
    qint64 total = 0;
    for (const auto& item : m_reclaimables) {
        if (item.safety == engine::ReclaimSafety::safe) total += item.size;
    }
    return total;
}

qint64 AppModel::freeSpace() const {
    if (m_volume) return m_volume->available;
    const auto volume = m_backend.readVolumeInfo(firstRootOrHome());
    return volume ? volume->available : 0;
}

std::vector<AppModel::NodePtr> AppModel::topLevelFolders() const {
    if (!m_root) return {};
    std::vector<NodePtr> folders = m_root->children.size() == 1 ? m_root->children.front()->children : m_root->children;
    std::stable_sort(folders.begin(), folders.end(),
                     [](const NodePtr& a, const NodePtr& b) { return a->size > b->size; });
    return folders;
}

std::vector<std::pair<engine::FileType, engine::TypeTally>> AppModel::typeBreakdown() const {
    std::vector<std::pair<engine::FileType, engine::TypeTally>> result(m_insights.typeTotals.begin(),
                                                                       m_insights.typeTotals.end());
    std::sort(result.begin(), result.end(),
              [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
    return result;
}

std::optional<qint64> AppModel::daysUntilFull() const { return model::daysUntilFull(m_history); }

std::optional<FolderChanges> AppModel::folderChanges() const { return model::folderChanges(m_history); }

// ---- quick clean-up ----

void AppModel::quickClean(QObject* context, std::function<void(const QuickCleanOutcome&)> done) {
    // A second call while the first runs would hand the same items over
    // again: reclaimables only change with the next survey.
    if (m_quickCleaning) return;
    std::vector<engine::Reclaimable> items = safeReclaimables();
    if (items.empty()) return;
    m_quickCleaning = true;
    QPointer<QObject> receiver(context);
    m_jobs.run([cleanup = prepareCleanup(false), items = std::move(items)] { return cleanup(items); },
               [this, receiver, done = std::move(done)](std::vector<engine::Cleaner::Result> results) {
                   m_quickCleaning = false;
                   QuickCleanOutcome outcome;
                   std::vector<RemovalOutcome> failures;
                   for (const engine::Cleaner::Result& result : results) {
                       using Kind = engine::Cleaner::Status::Kind;
                       outcome.freedBytes += result.freedBytes;
                       switch (result.status.kind) {
                           case Kind::trashed:
                           case Kind::ranCommand: ++outcome.cleaned; break;
                           case Kind::skipped: ++outcome.heldBack; break;
                           case Kind::failed:
                               ++outcome.failed;
                               failures.push_back({result.item.path, RemovalOutcome::Result::failed,
                                                   QString::fromStdString(result.status.text), 0});
                               break;
                       }
                   }
                   outcome.message = removalMessage(failures);
                   startScan();
                   if (receiver && done) done(outcome);
                   emit quickCleanDone();
               });
}

ReclaimCleanup AppModel::prepareCleanup(bool hardDelete) const {
    engine::Cleaner::Request request;
    request.hardDelete = hardDelete;
    request.rules = removalRules();
    return [clean = m_backend.cleanItems, takeSnapshot = m_backend.takeSnapshot,
            request = std::move(request)](const std::vector<engine::Reclaimable>& items) {
        // An application cleaning its own cache while it runs would corrupt
        // it or rebuild it at once: those are left alone.
        engine::Cleaner::Request now = request;
        if (takeSnapshot) now.runningNames = takeSnapshot().names();
        return clean(items, now);
    };
}

// ---- Trash ----

void AppModel::syncTrash(const NodePtr& tree) { m_trashFigures->takeFromTree(tree); }

void AppModel::refreshTrash() { m_trashFigures->refresh(); }

void AppModel::emptyTrash() { m_trashFigures->empty(); }

// ---- moving to the Trash ----

RemovalRules AppModel::removalRules() const {
    RemovalRules rules;
    rules.home = m_home;
    rules.scanRoots = m_scanRoots;
    // The tree may come from other scan roots than the settings hold now.
    if (m_root) {
        for (const NodePtr& scanRoot : m_root->children) rules.scanRoots.push_back(scanRoot->path());
    }
    rules.trashFolders = {engine::homeTrashFolder()};
    return rules;
}

std::optional<QString> AppModel::removalRefusal(const std::string& path) const {
    return model::removalRefusal(path, removalRules());
}

std::vector<RemovalOutcome> AppModel::remove(const std::vector<std::string>& paths, RemovalMode mode) {
    std::vector<RemovalOutcome> outcomes = removeEach(paths, mode, removalRules(), m_backend.remove);
    pruneMoved(outcomes);
    return outcomes;
}

void AppModel::removeInBackground(std::vector<std::string> paths, RemovalMode mode, QObject* context,
                                  std::function<void(std::vector<RemovalOutcome>)> done) {
    QPointer<QObject> receiver(context);
    m_jobs.run([paths = std::move(paths), mode, rules = removalRules(),
                remove = m_backend.remove]() { return removeEach(paths, mode, rules, remove); },
               [this, receiver, done = std::move(done)](std::vector<RemovalOutcome> outcomes) {
                   pruneMoved(outcomes);
                   if (receiver && done) done(std::move(outcomes));
               });
}

void AppModel::pruneMoved(const std::vector<RemovalOutcome>& outcomes) {
    bool anyMoved = false;
    for (const RemovalOutcome& outcome : outcomes) {
        if (!outcome.moved()) continue;
        anyMoved = true;
        // A folder surveyed under two overlapping scan roots is a node in
        // each; files are never nodes: a listed file's bytes leave its folders.
        const std::vector<NodePtr> nodes = findNodesByPath(m_root, outcome.path);
        if (nodes.empty()) {
            if (const std::optional<qint64> bytes = listedFileSize(outcome.path))
                subtractFile(m_root, outcome.path, *bytes);
        }
        for (const NodePtr& node : nodes) cutNode(node);
        dropListedInside(outcome.path);
    }
    if (!anyMoved) return;
    emit reclaimablesChanged();
    emit insightsChanged();
    refreshTrash();
}

void AppModel::removeNode(const NodePtr& node) {
    if (!node || !node->parent.lock()) return;
    cutNode(node);
    dropListedInside(node->path());
    emit reclaimablesChanged();
    emit insightsChanged();
}

void AppModel::cutNode(const NodePtr& node) {
    const NodePtr parent = node->parent.lock();
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    const qint64 size = node->size;
    for (NodePtr ancestor = parent; ancestor; ancestor = ancestor->parent.lock()) ancestor->size -= size;
}

std::optional<qint64> AppModel::listedFileSize(const std::string& path) const {
    for (const auto* files : {&m_insights.topFiles, &m_insights.diskImages}) {
        for (const engine::LargeFile& file : *files) {
            if (file.path == path) return file.size;
        }
    }
    return std::nullopt;
}

void AppModel::dropListedInside(const std::string& path) {
    const auto inside = [&path](const std::string& p) { return engine::isAtOrInside(p, path); };
    std::erase_if(m_reclaimables, [&](const engine::Reclaimable& item) { return inside(item.path); });
    std::erase_if(m_insights.topFiles, [&](const engine::LargeFile& file) { return inside(file.path); });
    // The disk-image list shows files too; a trashed one must not stay listed.
    std::erase_if(m_insights.diskImages, [&](const engine::LargeFile& file) { return inside(file.path); });
}

// ---- history ----

void AppModel::recordSurvey(qint64 totalScanned, const NodePtr& tree) {
    const QMap<QString, qint64> folders =
        tree ? folderSizes(*tree, kHistoryFolderMinSize, kHistoryFolderCount) : QMap<QString, qint64>{};
    setHistory(appendHistory(surveyRecord(totalScanned, folders, tree ? scanRootsOf(*tree) : QStringList{})));
}

SurveyRecord AppModel::surveyRecord(qint64 totalScanned, QMap<QString, qint64> folders, QStringList scanRoots) const {
    SurveyRecord record;
    for (const auto& [type, tally] : m_insights.typeTotals) {
        record.types.insert(
            QString::fromLatin1(engine::rawValue(type).data(), static_cast<qsizetype>(engine::rawValue(type).size())),
            tally.bytes);
    }
    record.date = QDateTime::currentDateTimeUtc();
    if (m_volume) {
        record.used = std::max<qint64>(0, m_volume->total - m_volume->available);
        record.free = m_volume->available;
    }
    record.reclaimable = reclaimableTotal();
    record.folders = std::move(folders);
    record.scanRoots = std::move(scanRoots);
    record.totalScanned = totalScanned;
    return record;
}

QStringList scanRootsOf(const engine::FSNode& tree) {
    QStringList roots;
    roots.reserve(static_cast<qsizetype>(tree.children.size()));
    for (const auto& child : tree.children) roots.append(QString::fromStdString(child->path()));
    return roots;
}

QMap<QString, qint64> folderSizes(const engine::FSNode& tree, qint64 minSize, int maxCount) {
    struct Entry {
        const engine::FSNode* node;
        qint64 size;
    };
    std::vector<Entry> listed;
    // Pre-order with an explicit stack: the tree can be as deep as the disk.
    std::vector<const engine::FSNode*> pending;
    for (auto it = tree.children.rbegin(); it != tree.children.rend(); ++it) pending.push_back(it->get());
    while (!pending.empty()) {
        const engine::FSNode* node = pending.back();
        pending.pop_back();
        if (node->size >= minSize) listed.push_back({node, node->size});
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) pending.push_back(it->get());
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Entry& a, const Entry& b) { return a.size > b.size; });
    if (listed.size() > static_cast<size_t>(std::max(maxCount, 0)))
        listed.resize(static_cast<size_t>(std::max(maxCount, 0)));
    QMap<QString, qint64> table;
    for (const Entry& entry : listed) {
        // A folder surveyed twice (one scan root inside another) keeps its
        // first, larger listing.
        const QString key = QString::fromStdString(entry.node->path());
        if (!table.contains(key)) table.insert(key, entry.size);
    }
    return table;
}

// ---- raw values ----

QString rawValue(AppModel::Audience audience) {
    return audience == AppModel::Audience::normal ? QStringLiteral("Normal") : QStringLiteral("Developer");
}

std::optional<AppModel::Audience> audienceFromRawValue(const QString& text) {
    for (auto audience : {AppModel::Audience::normal, AppModel::Audience::developer}) {
        if (rawValue(audience) == text) return audience;
    }
    return std::nullopt;
}

QString rawValue(AppModel::Appearance appearance) {
    switch (appearance) {
        case AppModel::Appearance::system: return QStringLiteral("system");
        case AppModel::Appearance::light: return QStringLiteral("light");
        case AppModel::Appearance::dark: return QStringLiteral("dark");
    }
    return {};
}

std::optional<AppModel::Appearance> appearanceFromRawValue(const QString& text) {
    for (auto appearance : {AppModel::Appearance::system, AppModel::Appearance::light, AppModel::Appearance::dark}) {
        if (rawValue(appearance) == text) return appearance;
    }
    return std::nullopt;
}

}  // namespace tolm::model
