/*
 * Pure figures drawn from a history ordered oldest first. daysUntilFull extrapolates linearly from
 * the first record to the last. sameScanRoots compares root lists as sets. folderChanges picks the
 * two newest records that carry folder sizes and compares their path-to-size maps.
 */
#include "model/HistoryFigures.h"

#include <algorithm>

namespace tolm::model {

std::optional<qint64> daysUntilFull(const std::vector<SurveyRecord>& history) {
    if (history.size() < 2) return std::nullopt;
    const SurveyRecord& first = history.front();
    const SurveyRecord& last = history.back();
    // Milliseconds become days: records 10 days apart with 20 GB more used and 50 GB free give a
    // rate of 2 GB a day, so 25 days.
    const double days = static_cast<double>(first.date.msecsTo(last.date)) / 1000.0 / 86'400.0;
    // Written negated so that a span that is not a number fails too, as does a last record dated
    // before the first.
    if (!(days > 0.2)) return std::nullopt;
    const double rate = static_cast<double>(last.used - first.used) / days;
    if (!(rate > 0)) return std::nullopt;
    if (last.free < 1) return std::nullopt;
    // The cast truncates, so 25.9 days reports as 25.
    return static_cast<qint64>(static_cast<double>(last.free) / rate);
}

bool sameScanRoots(const SurveyRecord& a, const SurveyRecord& b) {
    if (!a.scanRoots || !b.scanRoots) return true;
    QStringList left = *a.scanRoots;
    QStringList right = *b.scanRoots;
    // Sorting and then dropping repeats makes order and duplicates irrelevant: "/b", "/a", "/a"
    // equals "/a", "/b".
    left.sort();
    left.removeDuplicates();
    right.sort();
    right.removeDuplicates();
    return left == right;
}

bool lastSurveyCoveredOtherFolders(const std::vector<SurveyRecord>& history) {
    if (history.size() < 2) return false;
    return !sameScanRoots(history[history.size() - 2], history.back());
}

std::optional<FolderChanges> folderChanges(const std::vector<SurveyRecord>& history) {
    const SurveyRecord* newer = nullptr;
    const SurveyRecord* older = nullptr;
    // Walks from the newest record backward and stops once the second one with folders is found.
    // Records without folders are skipped, so they may lie between the two compared.
    for (auto it = history.rbegin(); it != history.rend() && !older; ++it) {
        if (!it->folders) continue;
        if (!newer) {
            newer = &*it;
        } else {
            older = &*it;
        }
    }
    // Only the two chosen records' roots are compared, not those of any records skipped between
    // them.
    if (!older || !sameScanRoots(*older, *newer)) return std::nullopt;
    const auto& before = *older->folders;
    const auto& after = *newer->folders;

    FolderChanges changes;
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto old = before.find(it.key());
        if (old == before.end()) {
            changes.appeared.push_back({it.key(), 0, it.value()});
        } else if (it.value() - old.value() >= kGrowthThreshold) {
            changes.grew.push_back({it.key(), old.value(), it.value()});
        }
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key())) changes.gone.push_back({it.key(), it.value(), 0});
    }
    // std::sort is not stable, so folders with equal growth come out in no fixed order.
    std::sort(changes.grew.begin(), changes.grew.end(),
              [](const auto& a, const auto& b) { return a.newSize - a.oldSize > b.newSize - b.oldSize; });
    std::sort(changes.appeared.begin(), changes.appeared.end(),
              [](const auto& a, const auto& b) { return a.newSize > b.newSize; });
    std::sort(changes.gone.begin(), changes.gone.end(),
              [](const auto& a, const auto& b) { return a.oldSize > b.oldSize; });
    return changes;
}

}  // namespace tolm::model
