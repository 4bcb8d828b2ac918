#pragma once
// Figures derived from the application model's survey results, computed
// afresh on every call. Main thread, like the model.

#include <QString>

#include <string_view>
#include <utility>
#include <vector>

#include "engine/common/FileType.h"
#include "engine/common/TypeTally.h"
#include "engine/reclaim/Reclaimable.h"
#include "model/AppModel.h"

namespace tolm::model {

// "1,234 items · 5.6 GB" for the running survey.
QString progressText(const AppModel& app);
// Bytes of every reclaimable item, and of the "safe" ones.
qint64 reclaimableTotal(const AppModel& app);
qint64 safeReclaimableBytes(const AppModel& app);
// The "safe" items, in list order.
std::vector<engine::Reclaimable> safeReclaimables(const AppModel& app);
// The single scan root's subfolders, or the scan roots; largest first (equal
// sizes in tree order).
std::vector<AppModel::NodePtr> topLevelFolders(const AppModel& app);
// The survey's folder `name` of the home folder ("Downloads" gives
// ~/Downloads), in whichever scan root holds it: the home itself, a folder
// above the home, or that folder as a root of its own. The exact name;
// nullptr when no scan root holds it, or without a tree.
AppModel::NodePtr homeFolderNode(const AppModel& app, std::string_view name);
// The bytes and count of each file type, largest first. With a tree, they
// never add up to more than its figure, the scanned total shown beside the
// storage bar (fittedWithin). Without one they stand as they are: the types
// arrive before the tree, while the running count may still lag behind them.
std::vector<std::pair<engine::FileType, engine::TypeTally>> typeBreakdown(const AppModel& app);
// The breakdown as given when its bytes add up to total or less; otherwise
// each type's bytes scaled down in proportion, rounded down, so they add up
// to at most total (never below 0). Order and counts are kept.
std::vector<std::pair<engine::FileType, engine::TypeTally>> fittedWithin(
    std::vector<std::pair<engine::FileType, engine::TypeTally>> breakdown, qint64 total);

// This survey's record for the history: the type totals, the volume, the
// reclaimable total, the folder table and the scan folders walked (see
// SurveyFolders.h), dated now.
SurveyRecord surveyRecord(const AppModel& app, qint64 totalScanned, QMap<QString, qint64> folders,
                          QStringList scanRoots);

}  // namespace tolm::model
