/*
 * Pairs a count with the noun nounFor picks and joins a list of names into one phrase; all of it
 * is pure string work.
 */
#include "model/CountText.h"

#include "model/FormatBytes.h"

namespace tolm::model {

const QString& nounFor(qint64 count, const QString& one, const QString& many) { return count == 1 ? one : many; }

QString countText(qint64 count, const QString& one, const QString& many) {
    return QString::number(count) + QLatin1Char(' ') + nounFor(count, one, many);
}

QString joinedNames(const QStringList& names) {
    if (names.size() <= 1) return names.value(0);
    // For {"A", "B", "C"}: mid gives "A, B", then " and C" is appended; one name or none returns
    // names.value(0) unchanged.
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString groupedCountText(qint64 count, const QString& one, const QString& many) {
    return formatCount(count) + QLatin1Char(' ') + nounFor(count, one, many);
}

}  // namespace tolm::model
