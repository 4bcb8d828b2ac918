/*
 * Turns PrivacyModel traces and byte counts into the Privacy screen's strings: a trace's title,
 * the note for a running browser, the trace's locations written relative to home, the footer
 * figure and the line shown after a clear.
 */
#include "screens/manage/PrivacyText.h"

#include <QStringList>

#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/ToQString.h"

namespace tolm::screens {

QString privacyTraceTitle(const model::PrivacyModel::Trace& trace) {
    return trace.app + QStringLiteral(" \u2014 ") + trace.kind;
}

QString privacyRunningNote(const model::PrivacyModel::Trace& trace) {
    return QStringLiteral("quit ") + trace.app + QStringLiteral(" to clear safely");
}

QStringList privacyPathTexts(const model::PrivacyModel::Trace& trace, std::string_view home) {
    QStringList texts;
    // Keeps the order of trace.paths, so an empty path list gives an empty list.
    for (const std::string& path : trace.paths) texts << model::homeRelativePath(path, home);
    return texts;
}

QString privacySelectedText(qint64 bytes) { return model::formatBytes(bytes) + QStringLiteral(" selected"); }

QString privacySkippedMessage(const std::vector<model::PrivacyModel::Trace>& skipped) {
    // An empty list gives an empty string, which the view takes as nothing to show.
    if (skipped.empty()) return {};
    QStringList titles;
    // Titles keep the skipped list's order; they are joined with ", " and closed with a full stop.
    for (const auto& trace : skipped) titles << privacyTraceTitle(trace);
    return QStringLiteral("Kept while the browser runs: ") + titles.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}  // namespace tolm::screens
