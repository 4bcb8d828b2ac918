/*
 * Tests the history file of surveys. The tests cover where the file lives, its compact JSON form
 * and a full round trip, the cap of sixty records applied when appending, strict decoding, and how
 * undecodable, unreadable, oversized or non-regular files are handled. They also check that
 * appends from several threads keep every record. In SetUp, the fixture saves XDG_DATA_HOME and
 * points it at a new temporary folder, and TearDown puts the saved value back, so each test starts
 * with no history file. `writeFile` and `fileBytes` let a test place raw bytes and read them back,
 * including the `.bad` copies that are set aside.
 */
#include "model/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "support/HostileFiles.h"
#include "support/TempHome.h"

using namespace tolm::model;

namespace {

// Each test gets its own XDG_DATA_HOME inside the process's temp home.
class HistoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("XDG_DATA_HOME");
        // The folder is made under the process's temp home, and it is removed when the fixture is
        // destroyed and the unique_ptr releases it.
        m_dir = std::make_unique<QTemporaryDir>(QString::fromStdString(tolm::test::tempHome()) + "/history-XXXXXX");
        qputenv("XDG_DATA_HOME", m_dir->path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_saved); }

    // This is the path the tests expect the code to use: Tolm/history.json under the fixture's
    // data folder.
    QString path() const { return m_dir->path() + "/Tolm/history.json"; }
    // Creates the Tolm folder first, because nothing else may have made it yet. The ASSERT inside
    // this helper returns only from the helper, not from the test.
    void writeFile(const QByteArray& bytes) const {
        QDir().mkpath(m_dir->path() + "/Tolm");
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Returns an empty array when the file can't be opened, so checking a `.bad` file that was
    // never written compares against empty bytes.
    QByteArray fileBytes(const QString& p) const {
        QFile file(p);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    QByteArray m_saved;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Record n is n hours after a fixed count of seconds. `totalScanned` carries n so that tests can
// tell records apart and check their order. `folders` is set to an empty map, which is present but
// empty rather than nullopt.
SurveyRecord record(qint64 n) {
    SurveyRecord r;
    r.date = QDateTime::fromSecsSinceEpoch(978'307'200 + n * 3600, Qt::UTC);
    r.totalScanned = n;
    r.folders = QMap<QString, qint64>{};
    return r;
}

std::vector<SurveyRecord> records(int count) {
    std::vector<SurveyRecord> list;
    for (int i = 0; i < count; ++i) list.push_back(record(i));
    return list;
}

}  // namespace

// Asking for the path also creates the Tolm folder under XDG_DATA_HOME.
TEST_F(HistoryFileTest, PathFollowsXdgDataHomeAndCreatesTheFolder) {
    const auto p = historyFilePath();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, path());
    EXPECT_TRUE(QFileInfo(m_dir->path() + "/Tolm").isDir());
}

// An empty or relative XDG_DATA_HOME is ignored, and the path falls back to .local/share under the
// home folder, which here is the temp home.
TEST_F(HistoryFileTest, FallsBackToHomeWhenXdgDataHomeIsUnsetOrRelative) {
    for (const char* value : {"", "relative/dir"}) {
        qputenv("XDG_DATA_HOME", value);
        const auto p = historyFilePath();
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, QString::fromStdString(tolm::test::tempHome()) + "/.local/share/Tolm/history.json");
    }
}

// The date is written as seconds since a base of 978,307,200 seconds after the Unix epoch. So
// (978,307,200 + 100) × 1000 + 500 ms is written as 100.5.
TEST_F(HistoryFileTest, WritesCompactJsonInTheRecordFormat) {
    SurveyRecord r;
    r.date = QDateTime::fromMSecsSinceEpoch((978'307'200LL + 100) * 1000 + 500, Qt::UTC);
    r.totalScanned = 9'007'199'254'740'993;  // above 2^53: must stay exact
    r.used = 700;
    r.free = 300;
    r.reclaimable = 42;
    r.types = {{"video", 1000}, {"other", 5}};
    r.folders = QMap<QString, qint64>{{"/home/u/big", 20'000'000}};
    r.scanRoots = QStringList{"/home/u", "/srv/data"};
    appendHistory(r);

    const QByteArray bytes = fileBytes(path());
    // No newline and no ": " anywhere in the bytes means the JSON is written compactly, not
    // indented.
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains(": "));
    // This is checked in the raw bytes because 9,007,199,254,740,993 is 2^53 + 1, which a double
    // cannot hold. A value that passed through a double would print as a different number.
    EXPECT_TRUE(bytes.contains("\"totalScanned\":9007199254740993")) << bytes.constData();
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject object = array[0].toObject();
    EXPECT_TRUE(object["date"].isDouble());
    EXPECT_DOUBLE_EQ(object["date"].toDouble(), 100.5);
    EXPECT_EQ(object["used"].toInteger(), 700);
    EXPECT_EQ(object["types"].toObject()["video"].toInteger(), 1000);
    EXPECT_EQ(object["folders"].toObject()["/home/u/big"].toInteger(), 20'000'000);
    EXPECT_EQ(object["scanRoots"].toArray(), (QJsonArray{"/home/u", "/srv/data"}));

    // Reading the file back gives every field as written, including the fractional-second date and
    // the order of the scan folders.
    const auto back = readHistory();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].date, r.date);
    EXPECT_EQ(back[0].totalScanned, r.totalScanned);
    EXPECT_EQ(back[0].types, r.types);
    EXPECT_EQ(back[0].folders, r.folders);
    EXPECT_EQ(back[0].scanRoots, r.scanRoots);
}

// Each row writes `before` records and then appends one. The list is kept to its newest 60. With
// 75 records, numbers 0 to 74 are stored, the append adds 1000, and the newest 60 are 16 to 74
// plus 1000, so the front is 75 − 59 = 16.
TEST_F(HistoryFileTest, KeepsTheSixtyNewest) {
    const struct {
        int before;
        size_t after;
    } cases[] = {{0, 1}, {59, 60}, {60, 60}, {75, 60}};
    for (const auto& c : cases) {
        writeFile(encodeHistory(records(c.before)));
        EXPECT_EQ(readHistory().size(), static_cast<size_t>(c.before));  // never shortened on read
        const auto list = appendHistory(record(1000));
        ASSERT_EQ(list.size(), c.after) << c.before;
        EXPECT_EQ(list.back().totalScanned, 1000);
        // With fewer than 60 records before the append, nothing is dropped, so there is no front
        // value to check.
        if (c.before >= 60) {
            EXPECT_EQ(list.front().totalScanned, c.before - 59);
        }
        const auto stored = readHistory();
        ASSERT_EQ(stored.size(), c.after);
        EXPECT_EQ(stored.front().totalScanned, list.front().totalScanned);
    }
}

// The rows show that decoding is all or nothing, and strict about types. These make the whole file
// fail: a missing `types`, a date given as a string, a fractional or quoted `totalScanned`, a
// non-number type size, `folders` as an array, a key with different capitals, or a top-level
// object instead of an array. Unknown keys are ignored, and the date may have a fraction.
// `scanRoots` is optional but must be an array of strings, and an empty array decodes to an empty
// list, not to nullopt. "[]" decodes to an empty history.
TEST_F(HistoryFileTest, DecodingTable) {
    const struct {
        const char* json;
        bool decodes;
        bool hasFolders;
        std::optional<QStringList> scanRoots = std::nullopt;
    } cases[] = {
        {R"([{"date":1.5,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{}}])", true, false},
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{"video":9},"folders":{},"extra":true}])",
         true, true},
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4}])", false, false},
        {R"([{"date":"2024-01-01","totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{}}])", false, false},
        {R"([{"date":1,"totalScanned":1.5,"used":2,"free":3,"reclaimable":4,"types":{}}])", false, false},
        {R"([{"date":1,"totalScanned":"1","used":2,"free":3,"reclaimable":4,"types":{}}])", false, false},
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{"video":"x"}}])", false, false},
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{},"folders":[]}])", false, false},
        {R"([{"Date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{}}])", false, false},
        // The scan folders are optional; a file written before them still reads.
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{},"folders":{}}])", true, true,
         std::nullopt},
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{},"scanRoots":["/home/u","/"]}])",
         true, false, QStringList{"/home/u", "/"}},
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{},"scanRoots":[]}])", true, false,
         QStringList{}},
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{},"scanRoots":"/home/u"}])", false,
         false},
        {R"([{"date":1,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{},"scanRoots":[1]}])", false, false},
        {R"({"date":1})", false, false},
        {"not json", false, false},
        {"[]", true, false},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeHistory(c.json);
        EXPECT_EQ(decoded.has_value(), c.decodes) << c.json;
        // Only rows that decode to at least one record have a first record to check.
        if (decoded && !decoded->empty()) {
            EXPECT_EQ((*decoded)[0].folders.has_value(), c.hasFolders);
            EXPECT_EQ((*decoded)[0].scanRoots, c.scanRoots) << c.json;
        }
    }
}

// An undecodable file reads as empty history. The next append copies its bytes to `.bad` before
// writing a new file that holds only the new record.
TEST_F(HistoryFileTest, UndecodableFileIsKeptBesideBeforeTheNewOneIsWritten) {
    const QByteArray garbage = R"([{"date":1,"totalScanned":1}])";
    writeFile(garbage);
    EXPECT_TRUE(readHistory().empty());
    const auto list = appendHistory(record(7));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(fileBytes(path() + ".bad"), garbage);
    const auto stored = readHistory();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].totalScanned, 7);
}

// A date far enough out of range makes the whole file undecodable, not just that one record.
TEST_F(HistoryFileTest, ADateOutOfRangeMakesTheFileUndecodable) {
    const auto withDate = [](const char* date) {
        return QByteArray(R"([{"date":)") + date +
               R"(,"totalScanned":1,"used":2,"free":3,"reclaimable":4,"types":{}}])";
    };
    const struct {
        const char* date;
        bool decodes;
    } cases[] = {
        {"1e300", false}, {"-1e300", false}, {"1e16", false},  // some 300 million years on
        {"1e12", true},                                        // some 30,000 years on: far, yet a date
        {"-1e12", true},  {"7.5e8", true},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeHistory(withDate(c.date)).has_value(), c.decodes) << c.date;

    // Out of range with 1e300, the file reads as undecodable and not as unreadable, so it is set
    // aside as `.bad` like any other undecodable file.
    writeFile(withDate("1e300"));
    EXPECT_EQ(readHistoryFile(path()).status, HistoryReadStatus::undecodable);
    appendHistory(record(5));
    EXPECT_EQ(fileBytes(path() + ".bad"), withDate("1e300"));
    ASSERT_EQ(readHistory().size(), 1u);
    EXPECT_EQ(readHistory()[0].totalScanned, 5);
}

// Each time round, the append replaces the garbage with a one-record file, and the next loop
// writes new garbage over it. Because `.bad` already exists, later copies take `.bad.2` and
// `.bad.3` rather than overwriting the earlier ones.
TEST_F(HistoryFileTest, EveryUndecodableFileIsKeptUnderItsOwnName) {
    const QByteArray first = "first garbage";
    const QByteArray second = "second garbage";
    const QByteArray third = "third garbage";
    for (const QByteArray& garbage : {first, second, third}) {
        writeFile(garbage);
        appendHistory(record(1));
    }
    EXPECT_EQ(fileBytes(path() + ".bad"), first);
    EXPECT_EQ(fileBytes(path() + ".bad.2"), second);
    EXPECT_EQ(fileBytes(path() + ".bad.3"), third);
    EXPECT_EQ(readHistory().size(), 1u);
}

TEST_F(HistoryFileTest, UnreadableFileIsNotOverwritten) {
    // Running as root, permissions cannot make a file unreadable; a link to
    // itself can be neither read nor followed.
    QDir().mkpath(m_dir->path() + "/Tolm");
    // A link named history.json that points at itself. Following it fails however the permissions
    // are set.
    ASSERT_EQ(::symlink("history.json", path().toLocal8Bit().constData()), 0);
    EXPECT_EQ(readHistoryFile(path()).status, HistoryReadStatus::unreadable);
    EXPECT_TRUE(readHistory().empty());

    // The append still returns the new record, but it leaves the link where it is and makes no
    // `.bad` copy, because an unreadable file is different from an undecodable one.
    const auto list = appendHistory(record(3));
    ASSERT_EQ(list.size(), 1u);  // the session still shows the new survey
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path() + ".bad"));
}

// The history file is Tolm's own: a FIFO, a link to /dev/zero or a folder in
// its place reads as unreadable at once, and an append leaves it be.
TEST_F(HistoryFileTest, WhatIsNotARegularFileIsSkippedAtOnceAndLeftBe) {
    // For each kind of non-regular file in the fixture's list, both the read and the append must
    // finish within one second. A FIFO with no writer would otherwise block a reader when it is
    // opened.
    for (const tolm::test::HostileKind kind : tolm::test::kHostileKinds) {
        SCOPED_TRACE(tolm::test::describe(kind));
        const std::string file = path().toStdString();
        ASSERT_TRUE(tolm::test::makeHostile(kind, file));
        HistoryRead read;
        std::vector<SurveyRecord> appended;
        EXPECT_TRUE(tolm::test::finishesWithin(std::chrono::seconds(1),
                                               [&] {
                                                   read = readHistoryFile(path());
                                                   appended = appendHistory(record(7));
                                               },
                                               {file}));
        EXPECT_EQ(read.status, HistoryReadStatus::unreadable);
        EXPECT_EQ(appended.size(), 1u);  // the session still shows the new survey
        struct stat st;
        // `lstat` looks at the entry itself without following a link. So for the /dev/zero case,
        // the check confirms the link is still a link.
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        const bool untouched = kind == tolm::test::HostileKind::fifo            ? S_ISFIFO(st.st_mode)
                               : kind == tolm::test::HostileKind::linkToDevZero ? S_ISLNK(st.st_mode)
                                                                                : S_ISDIR(st.st_mode);
        EXPECT_TRUE(untouched);
        // Removes the entry so that the next kind is made at an empty path.
        std::filesystem::remove_all(file);
    }
}

// A link in the file's place is neither read nor written through: the
// file it points at keeps its bytes.
TEST_F(HistoryFileTest, ALinkInPlaceOfTheFileIsNeitherReadNorWrittenThrough) {
    // The link's target lives outside the data folder. If its bytes are unchanged at the end,
    // nothing was written through the link, and the append did not replace the link with a regular
    // file.
    QTemporaryDir elsewhere(QString::fromStdString(tolm::test::tempHome()) + "/elsewhere-XXXXXX");
    const QString target = elsewhere.path() + "/precious";
    const QByteArray history = encodeHistory(records(2));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(history);
    }
    QDir().mkpath(m_dir->path() + "/Tolm");
    ASSERT_EQ(::symlink(target.toLocal8Bit().constData(), path().toLocal8Bit().constData()), 0);
    EXPECT_EQ(readHistoryFile(path()).status, HistoryReadStatus::unreadable);
    appendHistory(record(9));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(fileBytes(target), history);
}

TEST_F(HistoryFileTest, AFileOverTheCapIsUnreadable) {
    // One byte more than `kHistoryCap` is enough to make the file read as unreadable rather than
    // undecodable.
    writeFile(QByteArray(static_cast<qsizetype>(kHistoryCap) + 1, ' '));
    EXPECT_EQ(readHistoryFile(path()).status, HistoryReadStatus::unreadable);
}

TEST_F(HistoryFileTest, MissingFileReadsEmptyAndFirstAppendCreatesIt) {
    // A file that doesn't exist has its own status, `missing`, separate from unreadable or
    // undecodable, and it reads as empty history.
    EXPECT_EQ(readHistoryFile(path()).status, HistoryReadStatus::missing);
    EXPECT_TRUE(readHistory().empty());
    appendHistory(record(1));
    EXPECT_EQ(readHistory().size(), 1u);
}

TEST_F(HistoryFileTest, AppendsFromSeveralThreadsKeepEveryRecord) {
    // Surveys finish on background jobs; two appends at once must not each
    // replace the file with a list that lacks the other's record.
    constexpr int kThreads = 4;
    // 4 threads × 10 appends = 40 records, which is below the cap of 60. So every record must
    // survive, and any that is lost was dropped by racing appends, not by the cap.
    constexpr int kEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) appendHistory(record(t * 100 + i));
        });
    }
    for (std::thread& thread : threads) thread.join();
    const auto stored = readHistory();
    ASSERT_EQ(stored.size(), static_cast<size_t>(kThreads * kEach));
    // The values t × 100 + i are distinct for every thread and step, so 40 distinct values means
    // that no record was lost or stored twice.
    std::set<qint64> seen;
    for (const SurveyRecord& r : stored) seen.insert(r.totalScanned);
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kEach));
}
