/*
 * Turns survey items, clean-up results and safety grades into the figures and sentences that the
 * Reclaim screen and its review sheet show. Counts go through countText, so the noun agrees with
 * the number, and byte figures go through formatBytes or formatFreedBytes. The done face is built
 * in two steps: doneFacts reads a finished CleanupRun into a DoneFacts, then doneTexts picks the
 * headline, summary and explanation from those facts alone. doneFacts never sets trashEmptied or
 * emptying, so they stay false and empty unless they are set afterwards. No function keeps state
 * between calls.
 */
#include "screens/reclaim/ReclaimTexts.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/reclaim/Cleaner.h"
#include "model/CleanupRun.h"
#include "model/CountText.h"
#include "model/FormatBytes.h"

namespace tolm::screens {

using engine::ReclaimSafety;
using model::formatBytes;
using model::formatFreedBytes;

namespace {

// "1 item", "2 items".
QString items(qint64 count) { return model::countText(count, QStringLiteral("item"), QStringLiteral("items")); }

// One entry is spelled out directly; every other count, zero included, reads "N entries could not
// be removed…".
QString entriesStayed(qint64 count) {
    return count == 1 ? QStringLiteral("1 entry could not be removed and stayed in the Trash.")
                      : QStringLiteral("%1 could not be removed and stayed in the Trash.")
                            .arg(model::countText(count, QStringLiteral("entry"), QStringLiteral("entries")));
}

}  // namespace

// ---- Normal mode ----

HeldBack heldBackIn(const ReclaimItems& items, std::string_view categoryID,
                    const std::unordered_map<std::string, std::string>& conflicts) {
    // Counts each item of the category whose id appears in conflicts, and keeps each program's
    // name once, in first-seen order. Two items held by the same program therefore name it once.
    HeldBack held;
    QStringList programs;
    for (const engine::Reclaimable& item : items) {
        if (item.categoryID != categoryID) continue;
        const auto it = conflicts.find(item.id);
        if (it == conflicts.end()) continue;
        ++held.count;
        const QString name = QString::fromStdString(it->second);
        if (!programs.contains(name)) programs.append(name);
    }
    held.programs = model::joinedNames(programs);
    return held;
}

qint64 totalSize(const ReclaimItems& items) {
    qint64 total = 0;
    // Plain sum of the item sizes; an empty list gives 0.
    for (const auto& item : items) total += item.size;
    return total;
}

QColor safetyColor(ReclaimSafety safety) {
    switch (safety) {
        case ReclaimSafety::safe: return QColor(50, 199, 123);
        case ReclaimSafety::regenerates: return QColor(245, 166, 35);
        case ReclaimSafety::review: return QColor(255, 107, 94);
    }
    // Reached only for a value outside the three named grades, which then takes the review grade's
    // colour.
    return QColor(255, 107, 94);
}

QString categorySummaryText(const QSet<QString>& ticked, const ReclaimItems& tickedItems) {
    // The test is on the ticked ids, not on the items: a ticked category that has no items reads
    // "0 items · " followed by formatBytes of 0.
    if (ticked.isEmpty()) return QStringLiteral("No categories selected");
    return items(tickedItems.size()) + QStringLiteral(" · ") + formatBytes(totalSize(tickedItems));
}

QString selectMenuTitle(const QSet<QString>& ticked) {
    // Counts category ids, not items: three ticked categories give "3".
    return ticked.isEmpty() ? QStringLiteral("None") : QString::number(ticked.size());
}

QString safetyExplanation(ReclaimSafety safety) {
    switch (safety) {
        case ReclaimSafety::safe:
            return QStringLiteral("Pure caches and logs. Zero risk — the app simply rebuilds them as needed.");
        case ReclaimSafety::regenerates:
            return QStringLiteral(
                "Build output like node_modules and build caches. Safe to delete; recreated automatically on your "
                "next build or install (the first one is slower).");
        case ReclaimSafety::review:
            return QStringLiteral(
                "May include things you chose to keep — device backups, virtual environments, saved state. Review "
                "before removing; left unchecked by default.");
    }
    // An out-of-range grade gets an empty explanation.
    return {};
}

QString safetyFootnote() {
    return QStringLiteral(
        "Items go to the Trash unless you choose permanent deletion; clean-ups that run a tool cannot be undone.");
}

// ---- Developer mode ----

QString ageValueText(int days) {
    // For example, 0 or -5 give "all", and 30 gives "30 days".
    return days < 1 ? QStringLiteral("all") : model::countText(days, QStringLiteral("day"), QStringLiteral("days"));
}

QString noneOldEnoughText(int days) {
    return QStringLiteral("No item has gone unused for more than %1. Move the filter left to see newer ones.")
        .arg(model::countText(days, QStringLiteral("day"), QStringLiteral("days")));
}

QString shownText(qsizetype shown, qsizetype total) { return QStringLiteral("%1 of %2 shown").arg(shown).arg(total); }

QString groupSummaryText(qsizetype count, qint64 bytes) {
    return items(count) + QStringLiteral(" · ") + formatBytes(bytes);
}

QString lockedNote(const QString& program) { return QStringLiteral("quit %1 to clear").arg(program); }

qint64 ageInDays(engine::TimePoint modified, engine::TimePoint now) {
    // Converts to whole seconds first, then to whole days by integer division. For example, 90,000
    // s (25 h) gives 1, and 86,399 s gives 0.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - modified).count();
    return seconds <= 0 ? 0 : seconds / 86'400;
}

QString ageText(engine::TimePoint modified, engine::TimePoint now) {
    // There is no plural form here; 17 whole days read "17d".
    return QStringLiteral("%1d").arg(ageInDays(modified, now));
}

QString selectedCountText(qsizetype count) { return items(count) + QStringLiteral(" selected"); }

// ---- review sheet ----

QString reviewCountsLine(const ReclaimItems& items) {
    // screens::items is qualified because the parameter named items hides the count helper inside
    // this function.
    return QStringLiteral("%1 · %2 to Trash · %3 via command · %4 to recover")
        .arg(screens::items(items.size()))
        .arg(engine::Cleaner::trashCount(items))
        .arg(engine::Cleaner::commandCount(items))
        .arg(formatBytes(totalSize(items)));
}

QString confirmLabel(const ReclaimItems& items, bool hardDelete) {
    const QString total = formatBytes(totalSize(items));
    const int commands = engine::Cleaner::commandCount(items);
    // The split wording appears only when at least one item is cleaned by a command; trashCount
    // supplies the other number, and hardDelete changes only the wording for that part.
    if (commands > 0) {
        return QStringLiteral("Clean %1 — %2 %3, %4 by command")
            .arg(total)
            .arg(engine::Cleaner::trashCount(items))
            .arg(hardDelete ? QStringLiteral("deleted permanently") : QStringLiteral("to Trash"))
            .arg(commands);
    }
    return hardDelete ? QStringLiteral("Delete %1 permanently").arg(total)
                      : QStringLiteral("Move %1 to Trash").arg(total);
}

QString heldBackText(const ReclaimItems& heldBack, const std::unordered_map<std::string, std::string>& conflicts) {
    // Returns empty before any program lookup, so an empty list builds no count sentence.
    if (heldBack.empty()) return {};
    QStringList programs;
    for (const auto& item : heldBack) {
        const auto it = conflicts.find(item.id);
        // Items that have no entry in conflicts still count toward the sentence but name no
        // program.
        if (it == conflicts.end()) continue;
        const QString name = QString::fromStdString(it->second);
        if (!programs.contains(name)) programs.append(name);
    }
    const QString count = heldBack.size() == 1
                              ? QStringLiteral("1 item left out while its program runs.")
                              : QStringLiteral("%1 left out while their program runs.").arg(items(heldBack.size()));
    // When none of the held items maps to a program, only the count sentence is returned.
    if (programs.isEmpty()) return count;
    // "its" or "their" follows the number of distinct programs, not items. Three items held by one
    // program read "… Quit X to clear its caches."
    return count + QStringLiteral(" Quit %1 to clear %2 caches.")
                       .arg(model::joinedNames(programs),
                            programs.size() == 1 ? QStringLiteral("its") : QStringLiteral("their"));
}

DoneTexts doneTexts(const DoneFacts& facts) {
    DoneTexts texts;
    QString freed = formatFreedBytes(facts.freed, facts.freedComplete, facts.freedShared);
    const QString reviewed = formatBytes(facts.reviewed);
    // Less came back than the review listed: said against the review's
    // figure, when the two read differently at all.
    if (facts.freed < facts.reviewed && formatBytes(facts.freed) != reviewed)
        freed = QStringLiteral("%1 of the %2 reviewed").arg(freed, reviewed);
    texts.summary = freed + QStringLiteral(" · ") + items(facts.reclaimed);
    // The skipped figure is a bare number, with no noun to agree with.
    if (facts.failed >= 1) texts.summary += QStringLiteral(" · %1 skipped").arg(facts.failed);
    const QString noUndo = QStringLiteral("Clean-ups that ran a tool can't be undone.");
    // Appends the no-undo sentence only when a tool ran. Given an empty sentence, it returns the
    // no-undo sentence alone, with no leading space.
    auto withNoUndo = [&](QString sentence) {
        if (!facts.ranCommands) return sentence;
        return sentence.isEmpty() ? noUndo : sentence + QLatin1Char(' ') + noUndo;
    };

    // Checked first: once the Trash has been emptied, the removal results no longer choose the
    // texts, though the summary built above stays.
    if (facts.trashEmptied) {
        const services::TrashEmptying& e = facts.emptying;
        // The branches run in order: the Trash could not be read, then at least one entry was
        // removed (any leftovers are noted), then only leftovers, else the Trash was already
        // empty. Only the first and third clear success.
        if (e.failed) {
            texts.headline = QStringLiteral("The Trash could not be emptied");
            texts.explanation = QStringLiteral("Tolm couldn't read the Trash folder, so nothing in it was removed.");
            texts.success = false;
        } else if (e.removed >= 1) {
            texts.headline = QStringLiteral("Space reclaimed");
            texts.explanation = QStringLiteral("The Trash was emptied. Your free space is now updated.");
            if (e.stayed >= 1) texts.explanation += QLatin1Char(' ') + entriesStayed(e.stayed);
        } else if (e.stayed >= 1) {
            texts.headline = QStringLiteral("The Trash could not be emptied");
            texts.explanation = entriesStayed(e.stayed);
            texts.success = false;
        } else {
            texts.headline = QStringLiteral("The Trash was already empty");
            texts.explanation = QStringLiteral("Nothing was left in the Trash to remove.");
        }
        return texts;
    }
    // Applies only when nothing succeeded and something failed. With no results at all, the facts
    // fall through to "Cleaned up".
    if (facts.succeeded == 0 && facts.failed >= 1) {
        texts.headline = QStringLiteral("Nothing was removed");
        texts.explanation = QStringLiteral("Every removal failed:");
        texts.success = false;
        return texts;
    }
    // Needs at least one folder actually removed. A run in which only tools succeeded skips both
    // folder cases and ends at "Cleaned up".
    if (facts.removedFolders >= 1 && facts.hardDelete) {
        texts.headline = QStringLiteral("Deleted permanently");
        texts.explanation =
            withNoUndo(QStringLiteral("The items are gone for good; they can't be restored from the Trash."));
        return texts;
    }
    if (facts.removedFolders >= 1) {
        texts.headline = QStringLiteral("Moved to the Trash");
        texts.explanation = withNoUndo(QStringLiteral(
            "Items were moved to the Trash, so they're recoverable — but your free space won't change until the "
            "Trash is emptied."));
        // Only this outcome offers to empty the Trash, because only here did folders go to it.
        texts.offerEmptyTrash = true;
        return texts;
    }
    texts.headline = QStringLiteral("Cleaned up");
    // The explanation is empty unless a tool ran, in which case it is just the no-undo sentence.
    texts.explanation = withNoUndo(QString());
    return texts;
}

DoneFacts doneFacts(const model::CleanupRun& cleanup, bool hardDelete) {
    DoneFacts facts;
    facts.hardDelete = hardDelete;
    facts.reclaimed = cleanup.reclaimedCount();
    facts.freed = cleanup.freedBytes();
    facts.reviewed = cleanup.reviewedBytes();
    facts.freedComplete = cleanup.freedComplete();
    facts.freedShared = cleanup.freedShared();
    for (const engine::Cleaner::Record& record : cleanup.lastResults()) {
        // Held-back records count as neither success nor failure, so a review where every item was
        // held reaches "Cleaned up" in doneTexts.
        if (record.heldBack()) continue;
        if (record.failed()) {
            ++facts.failed;
            continue;
        }
        ++facts.succeeded;
        // A tool run sets ranCommands but is not counted as a folder. Every other success is, so
        // removedFolders counts the successes that ran no tool.
        if (record.ranTool()) {
            facts.ranCommands = true;
        } else {
            ++facts.removedFolders;
        }
    }
    return facts;
}

QString failureLines(const std::vector<std::pair<std::string, std::string>>& failures, int shown) {
    QStringList lines;
    // Stops after `shown` lines. Each line names only the path's last component, so "/a/b/cache"
    // shows as "cache".
    for (size_t i = 0; i < failures.size() && static_cast<int>(i) < shown; ++i) {
        const std::string& path = failures[i].first;
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        lines.append(
            QStringLiteral("%1 — %2").arg(QString::fromStdString(name), QString::fromStdString(failures[i].second)));
    }
    // For example, 5 failures with shown 3 give three lines followed by "and 2 more"; exactly 3
    // failures add no tail.
    if (static_cast<int>(failures.size()) > shown)
        lines.append(QStringLiteral("and %1 more").arg(static_cast<qsizetype>(failures.size()) - shown));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tolm::screens
