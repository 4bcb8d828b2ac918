#include "model/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "engine/common/SmallFile.h"

namespace tolm::model {
namespace {

// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch: the file's dates
// count from there.
constexpr qint64 kReferenceEpoch = 978'307'200;

double referenceSeconds(const QDateTime& date) {
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 - static_cast<double>(kReferenceEpoch);
}

// Milliseconds beyond 2^53 are no longer whole numbers in a double, and lie
// some 285,000 years away: a date out there is not one we wrote.
constexpr double kMaxMilliseconds = 9'007'199'254'740'992.0;

// None for a date that is not finite or lies out of range (converting such a
// double to an integer is undefined).
std::optional<QDateTime> dateFromReferenceSeconds(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double ms = std::round((seconds + static_cast<double>(kReferenceEpoch)) * 1000.0);
    if (!(std::fabs(ms) <= kMaxMilliseconds)) return std::nullopt;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// A whole number in the signed 64-bit range; 1.5, "1" or true do not count.
std::optional<qint64> integer(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a != b) return std::nullopt;
    return a;
}

std::optional<QMap<QString, qint64>> integerTable(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    QMap<QString, qint64> table;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto bytes = integer(it.value());
        if (!bytes) return std::nullopt;
        table.insert(it.key(), *bytes);
    }
    return table;
}

std::optional<QStringList> textList(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString()) return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

QJsonObject tableObject(const QMap<QString, qint64>& table) {
    QJsonObject object;
    for (auto it = table.begin(); it != table.end(); ++it) object.insert(it.key(), it.value());
    return object;
}

std::optional<SurveyRecord> decodeRecord(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue date = object.value(QLatin1String("date"));
    if (!date.isDouble()) return std::nullopt;
    const auto totalScanned = integer(object.value(QLatin1String("totalScanned")));
    const auto used = integer(object.value(QLatin1String("used")));
    const auto free = integer(object.value(QLatin1String("free")));
    const auto reclaimable = integer(object.value(QLatin1String("reclaimable")));
    const auto types = integerTable(object.value(QLatin1String("types")));
    const auto when = dateFromReferenceSeconds(date.toDouble());
    if (!when || !totalScanned || !used || !free || !reclaimable || !types) return std::nullopt;
    SurveyRecord record;
    record.date = *when;
    record.totalScanned = *totalScanned;
    record.used = *used;
    record.free = *free;
    record.reclaimable = *reclaimable;
    record.types = *types;
    if (object.contains(QLatin1String("folders"))) {
        const auto folders = integerTable(object.value(QLatin1String("folders")));
        if (!folders) return std::nullopt;
        record.folders = *folders;
    }
    if (object.contains(QLatin1String("scanRoots"))) {
        const auto scanRoots = textList(object.value(QLatin1String("scanRoots")));
        if (!scanRoots) return std::nullopt;
        record.scanRoots = *scanRoots;
    }
    return record;
}

QString dataHome() {
    // An XDG variable that is not an absolute path is to be ignored.
    const QString xdg = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    const QString home = QFile::decodeName(qgetenv("HOME"));
    if (home.isEmpty()) return {};
    return home + QLatin1String("/.local/share");
}

bool exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Where an undecodable file is kept: history.json.bad, else the first free
// one of history.json.bad.2, .3, ... so that an earlier one is never
// replaced. None when all of them are taken.
std::optional<QString> freeBadPath(const QString& path) {
    const QString bad = path + QLatin1String(".bad");
    if (!exists(bad)) return bad;
    for (int n = 2; n <= 1000; ++n) {
        const QString numbered = bad + QLatin1Char('.') + QString::number(n);
        if (!exists(numbered)) return numbered;
    }
    return std::nullopt;
}

// Nothing at path, or a regular file (a link is not followed).
bool isReplaceable(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

}  // namespace

std::optional<QString> historyFilePath() {
    const QString base = dataHome();
    if (base.isEmpty()) return std::nullopt;
    const QString folder = base + QLatin1String("/Tolm");
    QDir().mkpath(folder);
    return folder + QLatin1String("/history.json");
}

QByteArray encodeHistory(const std::vector<SurveyRecord>& records) {
    QJsonArray array;
    for (const SurveyRecord& record : records) {
        QJsonObject object;
        object.insert(QLatin1String("date"), referenceSeconds(record.date));
        object.insert(QLatin1String("totalScanned"), record.totalScanned);
        object.insert(QLatin1String("used"), record.used);
        object.insert(QLatin1String("free"), record.free);
        object.insert(QLatin1String("reclaimable"), record.reclaimable);
        object.insert(QLatin1String("types"), tableObject(record.types));
        if (record.folders) object.insert(QLatin1String("folders"), tableObject(*record.folders));
        if (record.scanRoots) {
            object.insert(QLatin1String("scanRoots"), QJsonArray::fromStringList(*record.scanRoots));
        }
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<SurveyRecord>> decodeHistory(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    std::vector<SurveyRecord> records;
    const QJsonArray array = document.array();
    records.reserve(static_cast<size_t>(array.size()));
    for (const QJsonValue& value : array) {
        auto record = decodeRecord(value);
        if (!record) return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

HistoryRead readHistoryFile(const QString& path) {
    HistoryRead result;
    // The file is Tolm's own: a link, a FIFO, a device or a folder in its
    // place is not read (and so, as an unreadable file, never replaced).
    const engine::SmallFileRead file =
        engine::readSmallFile(QFile::encodeName(path).toStdString(), engine::SmallFileRules{kHistoryCap, false});
    if (file.status == engine::SmallFileStatus::missing) return result;
    if (!file.isRead()) {
        result.status = HistoryReadStatus::unreadable;
        return result;
    }
    auto records = decodeHistory(QByteArray::fromStdString(file.text));
    if (!records) {
        result.status = HistoryReadStatus::undecodable;
        return result;
    }
    result.records = std::move(*records);
    result.status = HistoryReadStatus::ok;
    return result;
}

std::vector<SurveyRecord> readHistory() {
    const auto path = historyFilePath();
    if (!path) return {};
    return readHistoryFile(*path).records;
}

std::vector<SurveyRecord> appendHistory(const SurveyRecord& record) {
    // Read, append and replace as one step: two writers at once would each
    // drop the other's record.
    static std::mutex oneWriter;
    std::lock_guard lock(oneWriter);
    const auto path = historyFilePath();
    HistoryRead read;
    if (path) read = readHistoryFile(*path);
    std::vector<SurveyRecord> records = std::move(read.records);
    records.push_back(record);
    if (records.size() > static_cast<size_t>(kHistoryLimit)) {
        records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(kHistoryLimit));
    }
    // A file we could not read may still hold every past survey: leave it be
    // rather than replace it with one record.
    if (!path || read.status == HistoryReadStatus::unreadable) return records;
    if (read.status == HistoryReadStatus::undecodable) {
        const auto bad = freeBadPath(*path);
        // rename never replaces an existing file here: the name was free.
        if (!bad || !QFile::rename(*path, *bad)) return records;
    }
    // QSaveFile writes into a link's target: only a regular file (or none)
    // is ours to replace.
    if (!isReplaceable(*path)) return records;
    QSaveFile file(*path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(encodeHistory(records));
        file.commit();
    }
    return records;
}

}  // namespace tolm::model
