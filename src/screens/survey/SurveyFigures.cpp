/*
 * Turns model values into display strings, colours and small structs for the survey dashboard,
 * keeping no state between calls. The inputs are paths, counts, file-type breakdowns, volume
 * figures and survey history. Path shortening counts grapheme clusters through
 * QTextBoundaryFinder, so it cannot split a character. The trend walks back through the history
 * only while each record shares the newest one's scan roots.
 */
#include "screens/survey/SurveyFigures.h"

#include <QTextBoundaryFinder>

#include <algorithm>

#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/HistoryFigures.h"
#include "screens/survey/FileTypeDisplay.h"

namespace tolm::screens {

namespace {

// Positions where a user-perceived character starts, plus the end.
std::vector<qsizetype> graphemeStarts(const QString& text) {
    std::vector<qsizetype> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary moves past position 0 first, so each entry is where one character ends and
    // the last is the text's length; for "abc" this collects 1, 2 and 3.
    for (qsizetype pos = finder.toNextBoundary(); pos != -1; pos = finder.toNextBoundary()) starts.push_back(pos);
    return starts;
}

}  // namespace

QString scanningPathText(const QString& path) {
    if (path.isEmpty()) return path;
    // Boundaries after each character: count = number of characters.
    const std::vector<qsizetype> ends = graphemeStarts(path);
    const auto count = static_cast<qsizetype>(ends.size());
    // A path of 56 characters or fewer comes back whole.
    if (count < kPathCutAt) return path;
    // The tail starts where character (count - kPathTail) ends.
    const qsizetype from = ends[static_cast<std::size_t>(count - kPathTail - 1)];
    return QStringLiteral("\u2026") + path.mid(from);
}

QString itemsScannedText(qint64 items) {
    return model::groupedCountText(items, QStringLiteral("item"), QStringLiteral("items"));
}

QString reclaimDetailText(qsizetype items, std::optional<engine::FileType> largestType) {
    QString text = QStringLiteral("across ") + model::countText(items, QStringLiteral("item"), QStringLiteral("items"));
    if (largestType) {
        text += QStringLiteral(" · most space: ") + QString::fromUtf8(fileTypeLabel(*largestType));
    } else {
        text += QStringLiteral(".");
    }
    return text;
}

QString cleanDriveText(qint64 scannedBytes) {
    return QStringLiteral("Nothing to reclaim right now — you scanned ") + model::formatBytes(scannedBytes) +
           QStringLiteral(".");
}

QColor ribbonColor(engine::FileType type, const QColor& otherColor) {
    using engine::FileType;
    switch (type) {
        case FileType::video: return QColor(232, 91, 196);
        case FileType::audio: return QColor(167, 123, 255);
        case FileType::image: return QColor(86, 194, 245);
        case FileType::archive: return QColor(245, 166, 35);
        case FileType::diskImage: return QColor(255, 107, 94);
        case FileType::document: return QColor(50, 199, 123);
        case FileType::other: break;
    }
    QColor other = otherColor;
    // Other keeps the caller's colour at half its alpha, so it reads fainter than the typed
    // colours.
    other.setAlphaF(otherColor.alphaF() * 0.5f);
    return other;
}

QList<ui::RibbonSegment> ribbonSegments(const std::vector<std::pair<engine::FileType, engine::TypeTally>>& breakdown,
                                        const QColor& otherColor) {
    QList<ui::RibbonSegment> segments;
    qint64 top = -1;
    for (const auto& [type, tally] : breakdown) {
        // Types of 0 bytes get no segment and cannot set the top total.
        if (tally.bytes < 1) continue;
        // The first kept entry sets the top, which takes the breakdown as largest first; any later
        // entry equal to it is highlighted too.
        if (top < 0) top = tally.bytes;
        const QColor color = tally.bytes == top ? QColor(255, 59, 48) : ribbonColor(type, otherColor);
        segments.append({QString::fromUtf8(fileTypeLabel(type)), tally.bytes, color});
    }
    return segments;
}

qint64 systemReserve(const std::optional<services::VolumeInfo>& volume) {
    if (!volume) return 0;
    // With 10 GB important-available and 8 GB available this gives 2 GB; when available is the
    // larger figure the result is 0.
    return std::max<qint64>(0, volume->importantAvailable - volume->available);
}

qint64 folderSize(const std::vector<std::shared_ptr<engine::FSNode>>& folders, const std::string& name) {
    for (const auto& folder : folders) {
        // Null entries are skipped, and only the first match counts.
        if (folder && folder->name == name) return folder->size;
    }
    return 0;
}

std::optional<Trend> trendOf(const std::vector<model::SurveyRecord>& history) {
    if (history.size() < 2 || model::lastSurveyCoveredOtherFolders(history)) return std::nullopt;
    Trend trend;
    // The delta compares only the last two records, while the sparkline below can reach further
    // back.
    trend.delta = history.back().totalScanned - history[history.size() - 2].totalScanned;
    // The totals of surveys that walked other folders are not on this line.
    std::size_t first = history.size() - 1;
    // Walks back from the newest record while the one before shares its scan roots and fewer than
    // kTrendLength are taken. With 25 matching records, first stops at 5, so indices 5 to 24 give
    // 20 totals, oldest first.
    while (first > 0 && history.size() - first < kTrendLength &&
           model::sameScanRoots(history[first - 1], history.back())) {
        --first;
    }
    for (std::size_t i = first; i < history.size(); ++i) {
        trend.totals.push_back(static_cast<double>(history[i].totalScanned));
    }
    return trend;
}

QString trendDeltaText(const Trend& trend) {
    // Only the size of the change is formatted; the sign comes from grew(), so a delta of 0 reads
    // as "+".
    const qint64 amount = trend.delta < 0 ? -trend.delta : trend.delta;
    return (trend.grew() ? QStringLiteral("+") : QStringLiteral("\u2212")) + model::formatBytes(amount);
}

QString trendCaptionText(const Trend& trend) {
    return QStringLiteral("since your last scan · %1 tracked").arg(trend.totals.size());
}

QString otherFoldersText() {
    return QStringLiteral(
        "Your last survey covered other folders than the one before, so there's no trend to "
        "show until two surveys cover the same folders.");
}

QString projectionText(qint64 days) {
    return QStringLiteral("\u2248 %1 until full at this rate")
        .arg(model::countText(days, QStringLiteral("day"), QStringLiteral("days")));
}

QString lastPathComponent(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || trimmed.size() == 1) return trimmed;
    return trimmed.mid(slash + 1);
}

}  // namespace tolm::screens
