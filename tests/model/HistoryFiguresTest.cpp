/*
 * Tests the figures drawn from a list of survey records: how many days are left before the disk
 * fills, which folders grew, appeared or went between two surveys, and whether two surveys covered
 * the same scan folders. The helper `at` places each record a given number of days after a fixed
 * instant, and `over` adds the scan folders to a record. Most tests are tables, and each row
 * streams its name so that a failing row can be identified. The cases pin down the edges: too few
 * records, too short a span, no growth, nothing free, truncation, records without folder sizes,
 * and records written before scan folders were stored.
 */
#include "model/HistoryFigures.h"

#include <gtest/gtest.h>

using namespace tolm::model;

namespace {

// Builds a record `days` days after a fixed epoch-millisecond base. Fractional days are allowed,
// so 0.25 lands 21,600,000 ms after the base. `folders` left as nullopt stands for a survey that
// measured no folder sizes.
SurveyRecord at(double days, qint64 used, qint64 free, std::optional<QMap<QString, qint64>> folders = std::nullopt) {
    SurveyRecord r;
    r.date = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL + static_cast<qint64>(days * 86'400'000.0), Qt::UTC);
    r.used = used;
    r.free = free;
    r.folders = std::move(folders);
    return r;
}

}  // namespace

// The rows show that the figure uses the oldest and newest records. For example, used grows by 10
// GB over 10 days, which is 1 GB a day, and 50 GB free gives 50. For the truncation rows, 3 bytes
// in 3 days is 1 a day, so 10 free gives 10; 9 bytes in 3 days is 3 a day, and 10 / 3 = 3.33 gives
// 3. A span of exactly 0.2 days gives no figure, but 0.25 days does: 1000 bytes in 0.25 days is
// 4000 a day, and 1000 free truncates to 0.
TEST(DaysUntilFull, Table) {
    const struct {
        const char* name;
        std::vector<SurveyRecord> history;
        std::optional<qint64> days;
    } cases[] = {
        {"empty", {}, std::nullopt},
        {"one record", {at(0, 1, 100)}, std::nullopt},
        {"10 GB over 10 days, 50 GB free",
         {at(0, 100'000'000'000, 60'000'000'000), at(10, 110'000'000'000, 50'000'000'000)},
         50},
        {"spans the oldest and newest, not the last two",
         {at(0, 100'000'000'000, 1), at(5, 900'000'000'000, 1), at(10, 110'000'000'000, 50'000'000'000)},
         50},
        {"grew in between but not overall", {at(0, 100, 1000), at(5, 500, 1000), at(10, 100, 1000)}, std::nullopt},
        {"shrank", {at(0, 200, 1000), at(10, 100, 1000)}, std::nullopt},
        {"exactly 0.2 days apart", {at(0, 100, 1000), at(0.2, 200, 1000)}, std::nullopt},
        {"just over 0.2 days apart", {at(0, 0, 1000), at(0.25, 1000, 1000)}, 0},
        {"nothing free", {at(0, 100, 1000), at(10, 200, 0)}, std::nullopt},
        {"truncated toward zero", {at(0, 0, 1000), at(3, 3, 10)}, 10},
        {"truncated toward zero 2", {at(0, 0, 1000), at(3, 9, 10)}, 3},
    };
    // The row name goes into the failure message, because a loop over a table would otherwise not
    // say which row failed.
    for (const auto& c : cases) EXPECT_EQ(daysUntilFull(c.history), c.days) << c.name;
}

// Records without folder sizes don't count towards the two that are needed. Three such records
// still give nothing, and so does one record with folder sizes followed by one without.
TEST(FolderChanges, NoneWithFewerThanTwoRecordsWithFolders) {
    EXPECT_FALSE(folderChanges({}).has_value());
    EXPECT_FALSE(folderChanges({at(0, 0, 0), at(1, 0, 0), at(2, 0, 0)}).has_value());
    EXPECT_FALSE(folderChanges({at(0, 0, 0, QMap<QString, qint64>{{"/a", 1}}), at(1, 0, 0)}).has_value());
}

// The record at day 2 has no folder sizes and is passed over, so day 1 is compared with day 3, and
// day 0 plays no part. In `grew`, /grew-more (+300 MB), /grew (+100 MB) and /edge (+50 MB) are
// listed with the largest growth first. /below grew by 49,999,999 and is left out, which puts the
// cut at 50,000,000 bytes. /shrank is not listed anywhere.
TEST(FolderChanges, ComparesTheLastTwoRecordsWithFolders) {
    using Table = QMap<QString, qint64>;
    const std::vector<SurveyRecord> history = {
        at(0, 0, 0, Table{{"/old", 999'999'999'999}}),  // too old to count
        at(1, 0, 0,
           Table{{"/grew", 100'000'000},
                 {"/grew-more", 100'000'000},
                 {"/edge", 100'000'000},
                 {"/below", 100'000'000},
                 {"/shrank", 900'000'000},
                 {"/gone-small", 30'000'000},
                 {"/gone-big", 90'000'000}}),
        at(2, 0, 0),  // no folder sizes: skipped
        at(3, 0, 0,
           Table{{"/grew", 200'000'000},
                 {"/grew-more", 400'000'000},
                 {"/edge", 150'000'000},
                 {"/below", 149'999'999},
                 {"/shrank", 100'000'000},
                 {"/new-small", 20'000'000},
                 {"/new-big", 80'000'000}}),
    };
    const auto changes = folderChanges(history);
    ASSERT_TRUE(changes.has_value());
    EXPECT_EQ(changes->grew, (std::vector<FolderChange>{{"/grew-more", 100'000'000, 400'000'000},
                                                        {"/grew", 100'000'000, 200'000'000},
                                                        {"/edge", 100'000'000, 150'000'000}}));
    // Appeared folders are ordered by their new size, largest first: 80 MB before 20 MB. Gone
    // folders are ordered by their old size: 90 MB before 30 MB.
    EXPECT_EQ(changes->appeared,
              (std::vector<FolderChange>{{"/new-big", 0, 80'000'000}, {"/new-small", 0, 20'000'000}}));
    EXPECT_EQ(changes->gone, (std::vector<FolderChange>{{"/gone-big", 90'000'000, 0}, {"/gone-small", 30'000'000, 0}}));
}

namespace {

// A record at day 0 with the given scan folders. A nullopt `scanRoots` stands for a record written
// before that field existed.
SurveyRecord over(std::optional<QStringList> scanRoots, QMap<QString, qint64> folders = {}) {
    SurveyRecord r = at(0, 0, 0, std::move(folders));
    r.scanRoots = std::move(scanRoots);
    return r;
}

}  // namespace

// Order within the list does not matter, and a nullopt on either side matches anything. Adding a
// folder, or using a different one, makes the surveys different.
TEST(SameScanRoots, Table) {
    const QStringList home = {"/home/u"};
    const struct {
        const char* name;
        std::optional<QStringList> a;
        std::optional<QStringList> b;
        bool same;
    } cases[] = {
        {"same folder", home, home, true},
        {"same folders in another order", QStringList{"/home/u", "/srv"}, QStringList{"/srv", "/home/u"}, true},
        {"a folder added", home, QStringList{"/home/u", "/"}, false},
        {"another folder", home, QStringList{"/srv"}, false},
        {"a record from before the field matches", std::nullopt, home, true},
        {"both from before the field", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        // Each row is checked in both argument orders, so the comparison is expected to be
        // symmetric.
        EXPECT_EQ(sameScanRoots(over(c.a), over(c.b)), c.same) << c.name;
        EXPECT_EQ(sameScanRoots(over(c.b), over(c.a)), c.same) << c.name;
    }
}

// In this history, the second survey added "/" and the third dropped it again. The last two
// records therefore differ in scan folders, and no folder changes are reported, even though
// /home/u changed size.
TEST(FolderChanges, NoneWhenTheLastSurveyCoveredOtherFolders) {
    using Table = QMap<QString, qint64>;
    const QStringList home = {"/home/u"};
    const QStringList everything = {"/home/u", "/"};
    // Home, then the whole file system, then home again: neither step compares.
    const std::vector<SurveyRecord> history = {
        over(home, Table{{"/home/u", 1'000'000'000}}),
        over(everything, Table{{"/home/u", 1'000'000'000}, {"/tmp", 40'000'000'000}, {"/usr", 9'000'000'000}}),
        over(home, Table{{"/home/u", 1'100'000'000}}),
    };
    EXPECT_TRUE(lastSurveyCoveredOtherFolders(history));
    EXPECT_FALSE(folderChanges(history).has_value());
    // The first two records alone end on the widened survey, which also differs from the one
    // before it.
    const std::vector<SurveyRecord> widened(history.begin(), history.begin() + 2);
    EXPECT_TRUE(lastSurveyCoveredOtherFolders(widened));
    EXPECT_FALSE(folderChanges(widened).has_value());

    // One more survey of the same folders compares again.
    std::vector<SurveyRecord> again = history;
    // A fourth survey of home alone matches the third. Comparing 1.1 GB with 1.2 GB reports one
    // folder grown by 100 MB and nothing gone, even though the widened survey is further back in
    // the list.
    again.push_back(over(home, Table{{"/home/u", 1'200'000'000}}));
    EXPECT_FALSE(lastSurveyCoveredOtherFolders(again));
    const auto changes = folderChanges(again);
    ASSERT_TRUE(changes.has_value());
    EXPECT_EQ(changes->grew, (std::vector<FolderChange>{{"/home/u", 1'100'000'000, 1'200'000'000}}));
    EXPECT_TRUE(changes->gone.empty());
}

// The older record has no scan folders, so it compares with a newer one that has them:
// /home/u/Music goes from 15 MB to 75 MB. An empty history, or a single record, never counts as
// having covered other folders.
TEST(FolderChanges, RecordsFromBeforeTheScanFoldersStillCompare) {
    using Table = QMap<QString, qint64>;
    const std::vector<SurveyRecord> history = {
        over(std::nullopt, Table{{"/home/u/Music", 15'000'000}}),
        over(QStringList{"/home/u"}, Table{{"/home/u/Music", 75'000'000}}),
    };
    EXPECT_FALSE(lastSurveyCoveredOtherFolders(history));
    const auto changes = folderChanges(history);
    ASSERT_TRUE(changes.has_value());
    EXPECT_EQ(changes->grew, (std::vector<FolderChange>{{"/home/u/Music", 15'000'000, 75'000'000}}));
    EXPECT_FALSE(lastSurveyCoveredOtherFolders({}));
    EXPECT_FALSE(lastSurveyCoveredOtherFolders({over(QStringList{"/a"})}));
}
