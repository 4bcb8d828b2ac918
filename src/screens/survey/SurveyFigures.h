#pragma once
// What the survey dashboard writes and computes from the model, as plain
// functions: the scanning texts, the summary lines, the ribbon's segments,
// the trend of the history and the Downloads and system figures.
// Pure and cheap; any thread.

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/FileType.h"
#include "engine/common/TypeTally.h"
#include "engine/survey/FSNode.h"
#include "model/SurveyRecord.h"
#include "services/VolumeInfo.h"
#include "ui/widgets/StorageRibbon.h"

namespace tolm::screens {

// Paths of this many characters or more are cut to "…" and the last
// kPathTail characters.
inline constexpr int kPathCutAt = 57;
inline constexpr int kPathTail = 55;

// The running survey's folder as shown: whole below kPathCutAt user-perceived
// characters (grapheme clusters), else "…" and its last kPathTail characters;
// never cuts inside a character made of several code points.
QString scanningPathText(const QString& path);

// "12,345 items": the count with the locale's digit grouping.
QString itemsScannedText(qint64 items);

// "across 12 items · most space: Photos" or "across 12 items." when no type
// has a total; the count is written without grouping.
QString reclaimDetailText(qsizetype items, std::optional<engine::FileType> largestType);

// "Nothing to reclaim right now — you scanned 1.2 GB."
QString cleanDriveText(qint64 scannedBytes);

// One ribbon colour per file type; `other` takes `otherColor`.
QColor ribbonColor(engine::FileType type, const QColor& otherColor);

// A segment per type of at least one byte, in the breakdown's order (largest
// first); every type tied with the largest total is drawn in the highlight
// colour #FF3B30.
QList<ui::RibbonSegment> ribbonSegments(const std::vector<std::pair<engine::FileType, engine::TypeTally>>& breakdown,
                                        const QColor& otherColor);

// Bytes the file system keeps back for the system (the root reserve): the
// important-available figure less the available one, never below 0; 0 without
// figures.
qint64 systemReserve(const std::optional<services::VolumeInfo>& volume);

// Size of the first folder among `folders` (largest first) named exactly
// `name`; 0 when none is.
qint64 folderSize(const std::vector<std::shared_ptr<engine::FSNode>>& folders, const std::string& name);

// The last two surveys compared, for the trends card.
struct Trend {
    qint64 delta = 0;            // newest total minus the one before; grew when >= 0
    std::vector<double> totals;  // the sparkline: at most kTrendLength totals, oldest first
    bool grew() const { return delta >= 0; }
};
inline constexpr std::size_t kTrendLength = 20;

// None for fewer than two records, and when the newest walked other scan
// folders than the one before. The sparkline keeps only the newest records
// that walked the newest one's folders.
std::optional<Trend> trendOf(const std::vector<model::SurveyRecord>& history);

// "+1.2 GB" when the total grew, "−1.2 GB" (U+2212) when it shrank.
QString trendDeltaText(const Trend& trend);
// "since your last scan · 2 tracked"
QString trendCaptionText(const Trend& trend);
// Said in place of the trend when the last two surveys walked other folders.
QString otherFoldersText();
// "≈ 42 days until full at this rate"
QString projectionText(qint64 days);
// A projection this close is drawn as a warning.
inline constexpr qint64 kProjectionAlertDays = 29;

// The last component of a path ("/a/b/c.txt" gives "c.txt"; a path ending in
// "/" gives its last named component).
QString lastPathComponent(const QString& path);

}  // namespace tolm::screens
