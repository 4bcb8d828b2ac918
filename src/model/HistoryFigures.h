#pragma once
// Figures drawn from the survey history (oldest record first): when the
// volume will be full at the recorded rate, and which folders changed between
// the last two surveys that recorded folder sizes. Pure; any thread.

#include <QString>

#include <optional>
#include <vector>

#include "model/SurveyRecord.h"

namespace tolm::model {

// One folder compared between two surveys; oldSize is 0 for a folder that
// appeared, newSize 0 for one that is gone. Identified by path.
struct FolderChange {
    QString path;
    qint64 oldSize = 0;
    qint64 newSize = 0;
    bool operator==(const FolderChange&) const = default;
};

struct FolderChanges {
    std::vector<FolderChange> grew;      // by at least kGrowthThreshold, most growth first
    std::vector<FolderChange> appeared;  // largest first
    std::vector<FolderChange> gone;      // largest old size first
};

inline constexpr qint64 kGrowthThreshold = 50'000'000;

// Whole days until the last record's free space is used up at the rate the
// used space grew from the oldest to the newest record; none when the records
// span 0.2 days or less, used space did not grow, or nothing is free.
std::optional<qint64> daysUntilFull(const std::vector<SurveyRecord>& history);

// Whether two surveys walked the same scan folders, in any order. A record
// written before the folders were kept names none and matches any other.
bool sameScanRoots(const SurveyRecord& a, const SurveyRecord& b);

// Whether the newest record walked other folders than the one before it:
// their totals and folders do not compare.
bool lastSurveyCoveredOtherFolders(const std::vector<SurveyRecord>& history);

// None while fewer than two records carry folder sizes, and when the last two
// that do walked other scan folders.
std::optional<FolderChanges> folderChanges(const std::vector<SurveyRecord>& history);

}  // namespace tolm::model
