#pragma once
// The texts of the Privacy screen that depend on the model's values. Plain
// text: outside names are never read as markup by the labels that show them.

#include <QString>

#include <string_view>
#include <vector>

#include "model/PrivacyModel.h"

namespace tolm::screens {

// "Chrome — History".
QString privacyTraceTitle(const model::PrivacyModel::Trace& trace);
// What a row says while its browser runs: "quit Firefox to clear safely".
QString privacyRunningNote(const model::PrivacyModel::Trace& trace);
// Every location as text, in the table's order, a path under `home` written
// "~/…" (model::homeRelativePath); none when there is none.
QStringList privacyPathTexts(const model::PrivacyModel::Trace& trace, std::string_view home);
// The footer's figure: "305 MB selected".
QString privacySelectedText(qint64 bytes);
// The line after a clear that left ticked traces alone because their browser
// ran: "Kept while the browser runs: Firefox — Caches, Chrome — History.";
// "" when none was skipped.
QString privacySkippedMessage(const std::vector<model::PrivacyModel::Trace>& skipped);

}  // namespace tolm::screens
