#pragma once
// The survey history file: $XDG_DATA_HOME/Tolm/history.json (default
// ~/.local/share/Tolm/history.json), a compact JSON array of records, oldest
// first, at most kHistoryLimit of them, replaced atomically on every write.
// Any thread; appends are serialised. The application reads the file once on
// a background thread at start and appends to it on another when a survey
// finishes. Nothing here reports an error: a missing, unreadable or
// undecodable file reads as empty. Two faults are kept from losing data
// silently: a file that exists but cannot be read is never overwritten, and
// one that cannot be decoded is kept beside as history.json.bad (or, when
// that is taken, history.json.bad.2, .3, ...) before the new file replaces
// it. A date out of range (not finite, or beyond some 285,000 years) makes a
// file undecodable. The file is Tolm's own: it is read only when it is a
// regular file of at most kHistoryCap bytes, without following a link; a
// link, a FIFO or anything else in its place reads as unreadable, and so is
// neither read nor written through.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

#include "model/SurveyRecord.h"

namespace tolm::model {

inline constexpr int kHistoryLimit = 60;
// Bytes of history.json read at most: kHistoryLimit records with their
// tables are far smaller; a larger file is not ours and reads as unreadable.
inline constexpr std::size_t kHistoryCap = 16 << 20;

// Path of history.json, creating its folder when missing (a failure to
// create it is ignored); none when neither XDG_DATA_HOME nor HOME is set.
std::optional<QString> historyFilePath();

enum class HistoryReadStatus { missing, ok, unreadable, undecodable };

struct HistoryRead {
    std::vector<SurveyRecord> records;  // empty unless status is ok
    HistoryReadStatus status = HistoryReadStatus::missing;
};

// Reads and decodes the file at path; never shortens the list.
HistoryRead readHistoryFile(const QString& path);
// The history as the rest of the application sees it: the file's records, or
// an empty list for every kind of failure.
std::vector<SurveyRecord> readHistory();

// Appends the record, keeps the newest kHistoryLimit and writes the file;
// returns the new list whether or not it could be written.
std::vector<SurveyRecord> appendHistory(const SurveyRecord& record);

// JSON form of the file: compact, date as seconds since 2001-01-01 UTC.
// "folders" and "scanRoots" are optional: older files lack them.
QByteArray encodeHistory(const std::vector<SurveyRecord>& records);
// None when the bytes are not an array of complete, well-typed records.
std::optional<std::vector<SurveyRecord>> decodeHistory(const QByteArray& bytes);

}  // namespace tolm::model
