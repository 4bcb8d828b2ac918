#pragma once
// What the Clutter screen lists, as plain functions of the survey's largest
// files: the filtered and ordered rows, the type chips and the age texts.
// Pure and cheap (at most a few hundred files); any thread.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

#include "engine/common/FileType.h"
#include "engine/common/TimePoint.h"
#include "engine/common/TypeTally.h"
#include "engine/survey/LargeFile.h"

namespace tolm::screens {

// The order the list is shown in.
enum class ClutterOrder {
    largest,  // by size, largest first
    oldest,   // by modification time, least recently modified first
};

// topFiles narrowed to `filter` (none keeps every type) and ordered by a
// stable sort, so files with equal keys keep their order in topFiles: equally
// old files stay largest first.
std::vector<engine::LargeFile> visibleFiles(const std::vector<engine::LargeFile>& topFiles,
                                            std::optional<engine::FileType> filter, ClutterOrder order);

// Sum of the files' allocated bytes.
qint64 totalSize(const std::vector<engine::LargeFile>& files);

// One chip of the type filter row.
struct ClutterChip {
    std::optional<engine::FileType> type;  // none for "All"
    QString label;
    qint64 amount = 0;  // bytes
    bool selected = false;

    friend bool operator==(const ClutterChip&, const ClutterChip&) = default;
};

// "All" with the sum of the listed files, then one chip per entry of
// `typeBreakdown` (already largest first) that holds at least one byte, with
// that type's survey-wide total. The chosen type keeps its chip at 0 bytes; a
// filter whose type is not in the breakdown selects none.
std::vector<ClutterChip> clutterChips(const std::vector<engine::LargeFile>& topFiles,
                                      const std::vector<std::pair<engine::FileType, engine::TypeTally>>& typeBreakdown,
                                      std::optional<engine::FileType> filter);

// The age of a modification time as shown beside a file: "today" below one
// whole day (the future included), "5d ago" up to 29 days, "1mo ago" ...
// "12mo ago" up to 364 days (days / 30), then "1y ago", "2y ago" (days / 365).
// Days are whole periods of 86,400 seconds, truncated.
QString ageLabel(engine::TimePoint modified, engine::TimePoint now);
// The same against the current time, read at each call.
QString ageLabel(engine::TimePoint modified);

}  // namespace tolm::screens
