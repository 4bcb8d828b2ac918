/*
 * Turns a quick clean-up's stored counts into up to four newline-joined lines for the user, each
 * added only when its count calls for it.
 */
#include "model/QuickCleanOutcome.h"

#include <QStringList>

#include "model/FormatBytes.h"

namespace tolm::model {

QString quickCleanSummary(const QuickCleanOutcome& outcome) {
    const auto items = [](int n) { return n == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(n); };
    QStringList lines;
    // The Trash line is dropped only when tools did the work; with every count zero it still reads
    // "Moved 0 items to the Trash".
    if (outcome.cleaned >= 1 || outcome.toolCleaned == 0)
        lines << QStringLiteral("Moved %1 to the Trash; %2 comes back once the Trash is emptied.")
                     .arg(items(outcome.cleaned), formatBytes(outcome.freedBytes));
    if (outcome.toolCleaned >= 1)
        lines << QStringLiteral("Cleaned %1 with %2, freeing %3.")
                     .arg(items(outcome.toolCleaned),
                          outcome.toolCleaned == 1 ? QStringLiteral("its own tool") : QStringLiteral("their own tools"),
                          formatBytes(outcome.toolFreedBytes));
    if (outcome.heldBack > 0)
        lines << QStringLiteral("Left %1 alone while its application runs.").arg(items(outcome.heldBack));
    // Failures show only the stored message, which already carries the first failure and a count
    // of the others.
    if (outcome.failed > 0) lines << outcome.message;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tolm::model
