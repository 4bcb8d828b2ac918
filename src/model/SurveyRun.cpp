#include "model/SurveyRun.h"

#include "engine/survey/ReclaimClassifier.h"
#include "model/AppModel.h"
#include "model/CutShortRemovals.h"
#include "model/HistoryFile.h"
#include "model/PruneRemoved.h"
#include "model/ResultFigures.h"
#include "model/SurveyFolders.h"
#include "model/TrashFigures.h"

namespace tolm::model {

SurveyRun::SurveyRun(AppModel& model)
    : m_model(model),
      m_inbox([this](quint64 generation, engine::ScanUpdate&& update) { apply(generation, std::move(update)); }) {}

quint64 SurveyRun::start(std::vector<std::string> roots) {
    // The previous run, if still draining, must never reach the model again.
    if (m_stream) m_stream->finish();
    retireEngine();
    const quint64 generation = ++m_generation;
    m_startAnchors = engine::userFolderAnchors(m_model.home());
    // What went before this walk starts is not there for it to find.
    m_wentMeanwhile.clear();
    SurveyInbox* inbox = &m_inbox;
    // Called on the engine's threads: only post. The inbox outlives every
    // call, because shutdown() ends the stream (which waits for a delivery in
    // progress) before the inbox goes away.
    m_stream = std::make_shared<engine::UpdateStream>(
        [inbox, generation](engine::ScanUpdate&& update) { inbox->post(generation, std::move(update)); });
    m_engine = engine::ScanEngine::start(m_stream, std::move(roots));
    return generation;
}

void SurveyRun::cancel() {
    if (m_stream) m_stream->finish();
    retireEngine();
}

void SurveyRun::shutdown() {
    if (m_stream) m_stream->finish();
    m_engine.reset();
}

void SurveyRun::retireEngine() {
    if (!m_engine) return;
    // Joining waits for the walk to drain; do it off the main thread.
    m_model.m_jobs.run([engine = std::move(m_engine)]() mutable { engine.reset(); }, [] {});
}

void SurveyRun::noteRemoved(const std::vector<RemovedItem>& went) {
    for (RemovedItem item : went) {
        // This survey may have measured a tool's folder after its tool ran:
        // what the tool freed must not leave it twice.
        item.toolFreed = 0;
        m_wentMeanwhile.push_back(std::move(item));
    }
}

void SurveyRun::apply(quint64 generation, engine::ScanUpdate&& update) {
    if (generation != m_generation) {
        if (auto* finished = std::get_if<engine::ScanUpdate::Finished>(&update.value)) {
            m_model.releaseInBackground(std::move(finished->root));
        }
        return;
    }
    std::visit(
        [this, generation](auto&& message) {
            using Message = std::decay_t<decltype(message)>;
            if constexpr (std::is_same_v<Message, engine::ScanUpdate::Progress>) {
                m_model.setItemsScanned(message.scanned);
                m_model.setBytesScanned(message.bytes);
                m_model.setCurrentPath(QString::fromStdString(message.currentPath));
            } else if constexpr (std::is_same_v<Message, engine::ScanUpdate::Insights>) {
                // A file listed before a removal took it stays out; folders
                // are matched once the tree is in (finish).
                std::vector<engine::Reclaimable> none;
                std::vector<std::shared_ptr<engine::FSNode>> noTree;
                pruneRemoved(m_wentMeanwhile, nullptr, none, message.insights, noTree);
                m_model.setInsights(std::move(message.insights));
            } else if constexpr (std::is_same_v<Message, engine::ScanUpdate::Blocked>) {
                m_model.setBlockedPaths(message.count);
            } else if constexpr (std::is_same_v<Message, engine::ScanUpdate::Finished>) {
                finish(generation, std::move(message));
            }
        },
        std::move(update.value));
}

void SurveyRun::finish(quint64 generation, engine::ScanUpdate::Finished&& finished) {
    AppModel& model = m_model;
    std::shared_ptr<engine::FSNode> root = std::move(finished.root);
    if (!root) return;
    const qint64 files = finished.stats.filesScanned;
    const qint64 dirs = finished.stats.dirsScanned;
    const qint64 blocked = finished.stats.blockedPaths;
    model.setStats(std::move(finished.stats));
    model.setBytesScanned(root->size);
    model.setItemsScanned(files + dirs);
    model.setBlockedPaths(blocked);
    retireEngine();

    struct Classified {
        std::shared_ptr<engine::FSNode> root;
        std::vector<engine::Reclaimable> items;
        QMap<QString, qint64> folders;
    };
    // The tree is reachable from no other thread until the result comes back.
    model.m_jobs.run(
        [root = std::move(root), home = model.home()]() mutable {
            Classified result{std::move(root), {}, {}};
            // What a removal cut short left goes back before the tree is
            // classified where its record's folder lies, and once found
            // where the folder moved, its record leading by the item's
            // identity; what cannot is listed as such.
            recoverIntoTree(result.root);
            engine::ReclaimClassifier::collectReclaimables(*result.root, home, result.items);
            settleLeftOvers(result.root, home, result.items);
            result.folders = folderSizes(*result.root, kHistoryFolderMinSize, kHistoryFolderCount);
            return result;
        },
        [this, generation](Classified result) {
            if (generation != m_generation) {
                m_model.releaseInBackground(std::move(result.root));
                return;
            }
            AppModel& m = m_model;
            // Removals that came back while this survey ran took items it may
            // have listed; a folder made again under a removed one's name is
            // another item, and stays.
            engine::ScanInsights insights = m.insights();
            std::vector<std::shared_ptr<engine::FSNode>> cut;
            if (pruneRemoved(m_wentMeanwhile, result.root, result.items, insights, cut)) {
                m.setInsights(std::move(insights));
            }
            for (std::shared_ptr<engine::FSNode>& node : cut) m.releaseInBackground(std::move(node));
            m.m_userFolderAnchors = m_startAnchors;
            m.setRoot(result.root);
            m.setReclaimables(std::move(result.items));
            recordInBackground(
                generation, surveyRecord(m, result.root->size, std::move(result.folders), scanRootsOf(*result.root)));
        });
}

void SurveyRun::recordInBackground(quint64 generation, SurveyRecord record) {
    // Reading, encoding and replacing the history file (with its flush to
    // disk) would hold the window still; the survey counts as finished once
    // the new history is in.
    m_model.m_jobs.run([record = std::move(record)] { return appendHistory(record); },
                       [this, generation](std::vector<SurveyRecord> history) {
                           AppModel& m = m_model;
                           m.setHistory(std::move(history));
                           // A survey started meanwhile owns the phase now.
                           if (generation != m_generation) return;
                           m.trashFigures()->refresh();
                           m.setScanPhase(AppModel::ScanPhase::finished);
                       });
}

}  // namespace tolm::model
