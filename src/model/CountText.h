#pragma once
// A count with the noun that agrees with it: "1 item", "0 items", "2 items";
// and a few names as one list: "A", "A and B", "A, B and C".
// The application ships no translation, and Qt's tr("%n item(s)", "", n)
// left untranslated would show "1 item(s)": so English number agreement is
// made here, once, for every text where a count meets a noun. Pure; any
// thread.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tolm::model {

// The count as a plain number, a blank, then `one` for exactly 1 and `many`
// for every other count (0 and negative counts included).
QString countText(qint64 count, const QString& one, const QString& many);
// As countText, with the count in the locale's digit grouping ("1,234 items").
QString groupedCountText(qint64 count, const QString& one, const QString& many);
// Just the noun that agrees with count.
const QString& nounFor(qint64 count, const QString& one, const QString& many);
// The names in order, the last two joined by " and ", the others by ", ";
// "" for none.
QString joinedNames(const QStringList& names);

}  // namespace tolm::model
