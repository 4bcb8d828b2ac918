/*
 * Builds display figures from the application model's survey results: the progress line,
 * reclaimable byte totals, the largest top-level folders, a home subfolder's node, the file-type
 * breakdown and the history record. Nothing is cached, so each call reflects what the model holds
 * at that moment. typeBreakdown sorts the type totals by bytes and hands them to fittedWithin,
 * capped at the tree root's size. surveyRecord reuses reclaimableTotal and the type totals.
 */
#include "model/ResultFigures.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

#include "engine/common/PathText.h"
#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/SurveyTree.h"
#include "model/ToQString.h"

namespace tolm::model {

QString progressText(const AppModel& app) {
    return groupedCountText(app.itemsScanned(), QStringLiteral("item"), QStringLiteral("items")) +
           QStringLiteral(" \u00B7 ") + formatBytes(app.bytesScanned());
}

qint64 reclaimableTotal(const AppModel& app) {
    qint64 total = 0;
    for (const auto& item : app.reclaimables()) total += item.size;
    return total;
}

std::vector<engine::Reclaimable> safeReclaimables(const AppModel& app) {
    std::vector<engine::Reclaimable> items;
    for (const auto& item : app.reclaimables()) {
        if (item.safety == engine::ReclaimSafety::safe) items.push_back(item);
    }
    return items;
}

qint64 safeReclaimableBytes(const AppModel& app) {
    qint64 total = 0;
    for (const auto& item : app.reclaimables()) {
        if (item.safety == engine::ReclaimSafety::safe) total += item.size;
    }
    return total;
}

std::vector<AppModel::NodePtr> topLevelFolders(const AppModel& app) {
    const AppModel::NodePtr& root = app.root();
    if (!root) return {};
    // A root with exactly one child means a single scan root, so that root's own subfolders are
    // listed; otherwise the scan roots themselves are.
    std::vector<AppModel::NodePtr> folders =
        root->children.size() == 1 ? root->children.front()->children : root->children;
    // A stable sort keeps tree order among folders of equal size.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const AppModel::NodePtr& a, const AppModel::NodePtr& b) { return a->size > b->size; });
    return folders;
}

AppModel::NodePtr homeFolderNode(const AppModel& app, std::string_view name) {
    // With no home or no name, nothing is searched, so the home folder itself is never returned.
    if (app.home().empty() || name.empty()) return nullptr;
    std::string path = app.home();
    engine::appendPathComponent(path, name);
    return findNodeByPath(app.root(), path);
}

std::vector<std::pair<engine::FileType, engine::TypeTally>> typeBreakdown(const AppModel& app) {
    const auto& totals = app.insights().typeTotals;
    std::vector<std::pair<engine::FileType, engine::TypeTally>> result(totals.begin(), totals.end());
    std::sort(result.begin(), result.end(),
              [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
    // Without a tree there is no figure to fit within, so the sorted totals are returned unscaled.
    if (!app.root()) return result;
    return fittedWithin(std::move(result), app.root()->size);
}

std::vector<std::pair<engine::FileType, engine::TypeTally>> fittedWithin(
    std::vector<std::pair<engine::FileType, engine::TypeTally>> breakdown, qint64 total) {
    // A negative total counts as 0, and negative tallies count as 0 in the sum, so the scale never
    // turns negative.
    total = std::max<qint64>(total, 0);
    qint64 sum = 0;
    for (const auto& entry : breakdown) sum += std::max<qint64>(entry.second.bytes, 0);
    if (sum <= total) return breakdown;
    // For example, 600 and 500 bytes against a total of 1000 give a scale of 1000/1100, which
    // truncates to 545 and 454; their sum of 999 leaves the trimming loop nothing to do.
    const long double scale = static_cast<long double>(total) / static_cast<long double>(sum);
    qint64 fitted = 0;
    for (auto& [type, tally] : breakdown) {
        tally.bytes = static_cast<qint64>(static_cast<long double>(std::max<qint64>(tally.bytes, 0)) * scale);
        fitted += tally.bytes;
    }
    // Rounding can leave a few bytes over: they come off the first entries
    // (the largest, in a breakdown).
    for (auto& [type, tally] : breakdown) {
        // Any overshoot left by long double rounding comes off the entries in order, and no entry
        // is cut below 0.
        if (fitted <= total) break;
        const qint64 cut = std::min<qint64>(tally.bytes, fitted - total);
        tally.bytes -= cut;
        fitted -= cut;
    }
    return breakdown;
}

SurveyRecord surveyRecord(const AppModel& app, qint64 totalScanned, QMap<QString, qint64> folders,
                          QStringList scanRoots) {
    SurveyRecord record;
    for (const auto& [type, tally] : app.insights().typeTotals) {
        record.types.insert(toQString(engine::rawValue(type)), tally.bytes);
    }
    record.date = QDateTime::currentDateTimeUtc();
    if (const auto& volume = app.volume()) {
        // Used space is clamped at 0. Without a volume, used and free keep their defaults.
        record.used = std::max<qint64>(0, volume->total - volume->available);
        record.free = volume->available;
    }
    record.reclaimable = reclaimableTotal(app);
    record.folders = std::move(folders);
    record.scanRoots = std::move(scanRoots);
    record.totalScanned = totalScanned;
    return record;
}

}  // namespace tolm::model
