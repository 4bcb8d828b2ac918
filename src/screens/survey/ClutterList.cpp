/*
 * Plain functions behind the Clutter list. visibleFiles copies, filters and then stably sorts the
 * survey's largest files. clutterChips builds the type chips, and ageLabel turns a modification
 * time into a short age text.
 */
#include "screens/survey/ClutterList.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "model/ToQString.h"
#include "screens/survey/FileTypeDisplay.h"

namespace tolm::screens {

std::vector<engine::LargeFile> visibleFiles(const std::vector<engine::LargeFile>& topFiles,
                                            std::optional<engine::FileType> filter, ClutterOrder order) {
    std::vector<engine::LargeFile> files;
    files.reserve(topFiles.size());
    for (const engine::LargeFile& file : topFiles) {
        // With no filter, every file passes.
        if (!filter || file.type == *filter) files.push_back(file);
    }
    if (order == ClutterOrder::largest) {
        // Largest first; files of equal size keep their order from topFiles.
        std::stable_sort(files.begin(), files.end(),
                         [](const engine::LargeFile& a, const engine::LargeFile& b) { return a.size > b.size; });
    } else {
        std::stable_sort(files.begin(), files.end(), [](const engine::LargeFile& a, const engine::LargeFile& b) {
            // Least recently modified first.
            return a.modified < b.modified;
        });
    }
    return files;
}

qint64 totalSize(const std::vector<engine::LargeFile>& files) {
    qint64 sum = 0;
    for (const engine::LargeFile& file : files) sum += file.size;
    return sum;
}

std::vector<ClutterChip> clutterChips(const std::vector<engine::LargeFile>& topFiles,
                                      const std::vector<std::pair<engine::FileType, engine::TypeTally>>& typeBreakdown,
                                      std::optional<engine::FileType> filter) {
    std::vector<ClutterChip> chips;
    chips.reserve(typeBreakdown.size() + 1);
    // "All" is selected when there is no filter, and its amount sums only the listed files, unlike
    // the type chips, which carry survey-wide totals.
    chips.push_back({std::nullopt, QStringLiteral("All"), totalSize(topFiles), !filter.has_value()});
    for (const auto& [type, tally] : typeBreakdown) {
        const bool chosen = filter.has_value() && *filter == type;
        // The chosen type keeps its chip when its last file leaves, so the
        // empty list still says which filter emptied it.
        if (tally.bytes < 1 && !chosen) continue;
        const std::string_view label = fileTypeLabel(type);
        chips.push_back({type, model::toQString(label), tally.bytes, chosen});
    }
    return chips;
}

QString ageLabel(engine::TimePoint modified, engine::TimePoint now) {
    // Seconds as doubles: the difference of two extreme time points would
    // overflow the clock's nanosecond count.
    using Seconds = std::chrono::duration<double>;
    const double seconds = std::chrono::duration_cast<Seconds>(now.time_since_epoch()).count() -
                           std::chrono::duration_cast<Seconds>(modified.time_since_epoch()).count();
    // Whole days, truncated: 200,000 seconds is about 2.31 days, which gives 2 and "2d ago".
    const double wholeDays = std::trunc(seconds / 86400.0);
    // A time in the future gives negative days and a NaN compares false, so both fall through to
    // "today".
    if (!(wholeDays >= 1)) return QStringLiteral("today");
    // The value is clamped before conversion so that a huge day count does not overflow the
    // integer cast.
    const qint64 days = wholeDays >= static_cast<double>(std::numeric_limits<qint64>::max())
                            ? std::numeric_limits<qint64>::max()
                            : static_cast<qint64>(wholeDays);
    if (days <= 29) return QString::number(days) + QStringLiteral("d ago");
    // Here 45 days gives 45 / 30 = 1, "1mo ago", and 364 days gives 12, "12mo ago"; from 365 days
    // on, years are used.
    if (days <= 364) return QString::number(days / 30) + QStringLiteral("mo ago");
    return QString::number(days / 365) + QStringLiteral("y ago");
}

// The clock is read at each call, so the same file's label can change between calls.
QString ageLabel(engine::TimePoint modified) { return ageLabel(modified, std::chrono::system_clock::now()); }

}  // namespace tolm::screens
