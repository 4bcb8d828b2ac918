/*
 * Checks the pure helpers behind the survey screen against fixed inputs, with no widgets, model or
 * scan involved: cutting the scanned path, summary and trend texts, storage ribbon segments, the
 * system reserve, the size of a named folder and the last part of a path. Each test stands alone.
 * The only shared piece is the local helper that builds long strings from a repeated unit.
 */
#include "screens/survey/SurveyFigures.h"

#include <gtest/gtest.h>

#include "model/FormatBytes.h"

using namespace tolm;
using namespace tolm::screens;
using engine::FileType;

namespace {

// Joins `times` copies of `unit`. A count of zero or less gives an empty string.
QString repeated(const QString& unit, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

}  // namespace

TEST(SurveyFigures, PathsAreCutByCharacters) {
    const QString e = QStringLiteral("e\u0301");                  // e and a combining accent: one character
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");  // a flag: two code points, four code units
    struct Case {
        QString path;
        QString shown;
    };
    // A path of up to 56 characters is shown whole. A longer one keeps its last 55 characters
    // behind an ellipsis, so the result is 56 characters again. Characters are counted as a reader
    // sees them: 57 accented e's (114 code units) become the ellipsis plus 55 of them. No flag is
    // split: "/x/" plus 60 flags keeps 55 flags, and 56 a's plus one flag (57 characters) keep 54
    // a's and the flag.
    const Case cases[] = {
        {QString(), QString()},
        {repeated(QStringLiteral("a"), 56), repeated(QStringLiteral("a"), 56)},
        {QStringLiteral("b") + repeated(QStringLiteral("a"), 56),
         QStringLiteral("\u2026") + repeated(QStringLiteral("a"), 55)},
        {repeated(e, 56), repeated(e, 56)},
        {repeated(e, 57), QStringLiteral("\u2026") + repeated(e, 55)},
        {QStringLiteral("/x/") + repeated(flag, 60), QStringLiteral("\u2026") + repeated(flag, 55)},
        {repeated(QStringLiteral("a"), 56) + flag, QStringLiteral("\u2026") + repeated(QStringLiteral("a"), 54) + flag},
    };
    // The input path is streamed on failure, so the failing case can be identified.
    for (const Case& c : cases) EXPECT_EQ(scanningPathText(c.path), c.shown) << c.path.toStdString();
}

TEST(SurveyFigures, SummaryTexts) {
    // Zero comes out as a plain "0 items". Larger counts go through formatCount's digit grouping,
    // whatever separator that uses.
    EXPECT_EQ(itemsScannedText(0), QStringLiteral("0 items"));
    EXPECT_EQ(itemsScannedText(12345), model::formatCount(12345) + QStringLiteral(" items"));
    // The count here stays ungrouped, and a known largest type is named by its label (image shows
    // as "Photos"). Without a type, the text ends at the count with a full stop.
    EXPECT_EQ(reclaimDetailText(1234, FileType::image), QStringLiteral("across 1234 items · most space: Photos"));
    EXPECT_EQ(reclaimDetailText(3, std::nullopt), QStringLiteral("across 3 items."));
    // 1,200,000 bytes are shown as "1.2 MB", so sizes use decimal units.
    EXPECT_EQ(cleanDriveText(1'200'000), QStringLiteral("Nothing to reclaim right now — you scanned 1.2 MB."));
    EXPECT_EQ(projectionText(29), QStringLiteral("\u2248 29 days until full at this rate"));
}

// Types with zero bytes get no segment: a video-only input at zero gives an empty list, and the
// zero-byte document entry is dropped, which leaves 4 of 5. Both types tied at the top (500 bytes
// each) get the same highlight colour. The smaller audio type keeps a colour of its own. The
// "other" type takes the caller's colour at half opacity.
TEST(SurveyFigures, RibbonSegmentsHighlightEveryLargestType) {
    const QColor other(10, 20, 30);
    using Entry = std::pair<FileType, engine::TypeTally>;
    // Builds a TypeTally with only its byte count set; every other field keeps its default.
    auto tally = [](std::int64_t bytes) {
        engine::TypeTally t;
        t.bytes = bytes;
        return t;
    };
    EXPECT_TRUE(ribbonSegments({Entry{FileType::video, tally(0)}}, other).isEmpty());

    const auto segments = ribbonSegments(
        {Entry{FileType::video, tally(500)}, Entry{FileType::image, tally(500)}, Entry{FileType::audio, tally(20)},
         Entry{FileType::other, tally(1)}, Entry{FileType::document, tally(0)}},
        other);
    ASSERT_EQ(segments.size(), 4);
    EXPECT_EQ(segments[0].label, QStringLiteral("Video"));
    EXPECT_EQ(segments[0].color, QColor(255, 59, 48));
    EXPECT_EQ(segments[1].label, QStringLiteral("Photos"));
    EXPECT_EQ(segments[1].color, QColor(255, 59, 48));
    EXPECT_EQ(segments[2].color, QColor(167, 123, 255));
    EXPECT_EQ(segments[3].label, QStringLiteral("Other"));
    EXPECT_EQ(segments[3].bytes, 1);
    EXPECT_EQ(segments[3].color.rgb(), other.rgb());
    EXPECT_NEAR(segments[3].color.alphaF(), 0.5, 0.01);
}

TEST(SurveyFigures, SystemReserveIsTheRootReserveNeverNegative) {
    // With no volume, there is no reserve.
    EXPECT_EQ(systemReserve(std::nullopt), 0);
    // The reserve is the third figure minus the second (450 − 300 = 150). When that difference is
    // negative (200 − 300), it is clamped to zero.
    EXPECT_EQ(systemReserve(services::VolumeInfo{1000, 300, 450}), 150);
    EXPECT_EQ(systemReserve(services::VolumeInfo{1000, 300, 200}), 0);
}

// Builds bare nodes carrying only a name and a size. No children are set.
TEST(SurveyFigures, DownloadsMatchesTheExactName) {
    auto folder = [](std::string name, std::int64_t size) {
        auto node = std::make_shared<engine::FSNode>();
        node->name = std::move(name);
        node->size = size;
        return node;
    };
    const std::vector<std::shared_ptr<engine::FSNode>> folders = {folder("Videos", 900), folder("downloads", 500),
                                                                  folder("Downloads", 300)};
    // Names are matched exactly, case included: "downloads" (500) is skipped, and "Videos" does
    // not count. Only "Downloads" (300) is summed.
    EXPECT_EQ(folderSize(folders, "Downloads"), 300);
    EXPECT_EQ(folderSize({folders[1]}, "Downloads"), 0);
    // An empty list, or one with no exact match, gives zero.
    EXPECT_EQ(folderSize({}, "Downloads"), 0);
}

TEST(SurveyFigures, TrendOfTheLastTwentyRecords) {
    // Makes one record per total, with every other field left at its default.
    auto history = [](std::vector<qint64> totals) {
        std::vector<model::SurveyRecord> records;
        for (qint64 total : totals) {
            model::SurveyRecord r;
            r.totalScanned = total;
            records.push_back(r);
        }
        return records;
    };
    // A single record has nothing to compare with, so no trend.
    EXPECT_FALSE(trendOf(history({5})).has_value());

    const auto same = trendOf(history({7'000'000, 7'000'000}));
    ASSERT_TRUE(same);
    // Equal totals count as growth, and the delta is shown as "+0 bytes".
    EXPECT_TRUE(same->grew());
    EXPECT_EQ(trendDeltaText(*same), QStringLiteral("+0 bytes"));
    EXPECT_EQ(trendCaptionText(*same), QStringLiteral("since your last scan · 2 tracked"));

    const auto shrank = trendOf(history({7'000'000, 5'000'000}));
    EXPECT_FALSE(shrank->grew());
    // A drop of 2,000,000 bytes is shown with a true minus sign (U+2212), not a hyphen.
    EXPECT_EQ(trendDeltaText(*shrank), QStringLiteral("\u22122 MB"));

    std::vector<qint64> many;
    // 45 records with totals 1 to 45. Only the newest 20 are kept, so the sparkline runs from 26
    // to 45 and the caption says 20 tracked.
    for (qint64 i = 1; i <= 45; ++i) many.push_back(i);
    const auto longTrend = trendOf(history(many));
    ASSERT_EQ(longTrend->totals.size(), 20u);
    EXPECT_EQ(longTrend->totals.front(), 26.0);
    EXPECT_EQ(longTrend->totals.back(), 45.0);
    EXPECT_EQ(trendCaptionText(*longTrend), QStringLiteral("since your last scan · 20 tracked"));
}

TEST(SurveyFigures, TrendComparesOnlySurveysOfTheSameFolders) {
    // Makes a record with a total and optional scan roots. nullopt stands for a record without
    // stored roots.
    auto record = [](qint64 total, std::optional<QStringList> roots) {
        model::SurveyRecord r;
        r.totalScanned = total;
        r.scanRoots = std::move(roots);
        return r;
    };
    const QStringList home = {"/home/u"};
    const QStringList everything = {"/home/u", "/"};
    // Home, the whole file system, home again: no step between them compares.
    EXPECT_FALSE(trendOf({record(2'000'000'000, home), record(58'000'000'000, everything)}).has_value());
    // The newest record's neighbour covers other roots, so no trend forms, even though an older
    // record has the same roots.
    EXPECT_FALSE(trendOf({record(2'000'000'000, home), record(58'000'000'000, everything), record(1'600'000'000, home)})
                     .has_value());

    // Once two surveys of the same folders follow each other, the trend is
    // theirs alone: the sparkline stops at the survey of other folders.
    const auto trend =
        trendOf({record(2'000'000'000, std::nullopt), record(1'000'000'000, home), record(58'000'000'000, everything),
                 record(1'600'000'000, home), record(1'700'000'000, home)});
    // The trend walks back from the newest record while neighbours share their roots, and stops at
    // the survey of everything. The delta is 1.7 G − 1.6 G = 100 M.
    ASSERT_TRUE(trend.has_value());
    EXPECT_EQ(trend->delta, 100'000'000);
    EXPECT_EQ(trend->totals, (std::vector<double>{1'600'000'000.0, 1'700'000'000.0}));
    EXPECT_EQ(trendCaptionText(*trend), QStringLiteral("since your last scan · 2 tracked"));

    // Records written before the scan folders were kept compare as before.
    const auto older = trendOf({record(2'000'000'000, std::nullopt), record(1'000'000'000, home)});
    // A record without roots matches the one after it, so both totals are kept.
    ASSERT_TRUE(older.has_value());
    EXPECT_EQ(older->totals.size(), 2u);
}

TEST(SurveyFigures, LastPathComponent) {
    // A trailing slash is ignored. A name without slashes comes back unchanged, and the root alone
    // stays "/".
    EXPECT_EQ(lastPathComponent(QStringLiteral("/a/b/c.txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(lastPathComponent(QStringLiteral("/a/b/")), QStringLiteral("b"));
    EXPECT_EQ(lastPathComponent(QStringLiteral("name")), QStringLiteral("name"));
    EXPECT_EQ(lastPathComponent(QStringLiteral("/")), QStringLiteral("/"));
}
