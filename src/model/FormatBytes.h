#pragma once
// Byte amounts and counts as the user reads them.
// formatBytes: decimal units (1 KB = 1,000 bytes), "0 bytes", "1 byte",
// "999 bytes", "12 KB", "1.2 MB", "1.23 GB"; trailing zeros dropped, halves
// rounded away from zero, a value that rounds to 1,000 of a unit shown as 1 of
// the next; negative amounts carry a leading "-"; the locale's decimal point.
// formatCount: an integer with the locale's digit grouping.
// formatFreedBytes: a freed figure with how far it holds: "at least 2 MB"
// when part of what went could not be measured (more comes back), "up to
// 2 MB" where blocks may be shared with files that stay (less may come
// back), "about 2 MB" when both.
// All are pure and may run on any thread.

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace tolm::model {

QString formatBytes(qint64 bytes, const QLocale& locale = QLocale());
QString formatCount(qint64 count, const QLocale& locale = QLocale());
QString formatFreedBytes(qint64 bytes, bool complete, bool shared, const QLocale& locale = QLocale());

}  // namespace tolm::model
