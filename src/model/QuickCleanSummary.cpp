/*
 * Counts a quick clean-up's records by what happened to each item, then writes those counts as
 * lines for the user. quickCleanCounts puts each record in exactly one bucket, tested in a fixed
 * order. quickCleanSummary calls it, then walks the records again to gather the failures' outcomes
 * and the holding programs' names.
 */
#include "model/QuickCleanSummary.h"

#include <QStringList>

#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/Removal.h"

namespace tolm::model {

QuickCleanCounts quickCleanCounts(const std::vector<engine::Cleaner::Record>& records) {
    QuickCleanCounts counts;
    for (const engine::Cleaner::Record& record : records) {
        // The order of the tests matters: a held-back record counts as held back before its
        // outcome is checked, and only removed records reach the Trash or tool buckets.
        if (record.heldBack()) {
            ++counts.heldBack;
        } else if (!record.outcome.removed()) {
            ++counts.failed;
        } else if (!record.ranTool()) {
            ++counts.cleaned;
            counts.freedBytes += record.outcome.freedBytes;
            // One incomplete or shared measurement marks the whole total, so the Trash figure is
            // flagged if any moved folder's was.
            if (!record.outcome.freedComplete) counts.freedComplete = false;
            if (record.outcome.freedShared) counts.freedShared = true;
        } else if (record.outcome.freedBytes >= 1) {
            // A tool counts by what its listed folder lost; one that cleaned
            // nothing there reclaimed nothing.
            ++counts.toolCleaned;
            counts.toolFreedBytes += record.outcome.freedBytes;
        }
    }
    return counts;
}

QString quickCleanSummary(const std::vector<engine::Cleaner::Record>& records, std::string_view home) {
    const QuickCleanCounts counts = quickCleanCounts(records);
    const auto items = [](int n) { return n == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(n); };
    QStringList lines;
    // The outcomes are gathered in record order, so the failure named first is the earliest record
    // for which failed() holds.
    if (counts.failed > 0) {
        std::vector<engine::RemovalOutcome> failures;
        for (const engine::Cleaner::Record& record : records) {
            if (record.failed()) failures.push_back(record.outcome);
        }
        lines << homeRelativeText(removalMessage(failures), home);
    }
    // Even a run whose tools all freed nothing still gets this line, reading "Moved 0 items", so
    // some line always states the result.
    if (counts.cleaned >= 1 || counts.toolCleaned == 0)
        lines << QStringLiteral("Moved %1 to the Trash; %2 comes back once the Trash is emptied.")
                     .arg(items(counts.cleaned),
                          formatFreedBytes(counts.freedBytes, counts.freedComplete, counts.freedShared));
    if (counts.toolCleaned >= 1)
        lines << QStringLiteral("Cleaned %1 with %2, freeing %3.")
                     .arg(items(counts.toolCleaned),
                          counts.toolCleaned == 1 ? QStringLiteral("its own tool") : QStringLiteral("their own tools"),
                          formatBytes(counts.toolFreedBytes));
    if (counts.heldBack > 0) {
        QStringList programs;
        for (const engine::Cleaner::Record& record : records) {
            const QString name = QString::fromStdString(record.holder);
            // Empty holder names are skipped and repeats kept once, so several items held by one
            // program name it once.
            if (record.heldBack() && !name.isEmpty() && !programs.contains(name)) programs << name;
        }
        // Records come in the order the items finished: the names in one
        // order whatever it was.
        programs.sort(Qt::CaseInsensitive);
        // With no names gathered the generic wording stands; one name takes " runs", two or more "
        // run".
        const QString running =
            programs.isEmpty()
                ? QStringLiteral("its application runs")
                : joinedNames(programs) + (programs.size() == 1 ? QStringLiteral(" runs") : QStringLiteral(" run"));
        lines << QStringLiteral("Left %1 alone while %2.").arg(items(counts.heldBack), running);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tolm::model
