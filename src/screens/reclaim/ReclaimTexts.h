#pragma once
// What the Reclaim screen and its review sheet compute and say, as plain
// functions: the items running programs hold, the colours of the safety grades,
// and every text that carries a number. A count's noun agrees with it ("1
// item", "2 items"). Pure; main thread or any.

#include <QColor>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/common/TimePoint.h"
#include "engine/reclaim/ReclaimCategory.h"
#include "engine/reclaim/ReclaimSafety.h"
#include "engine/reclaim/Reclaimable.h"
#include "services/TrashService.h"

namespace tolm::model {
class CleanupRun;
}

namespace tolm::screens {

using ReclaimItems = std::vector<engine::Reclaimable>;

// ---- Normal mode ----

qint64 totalSize(const ReclaimItems& items);

// The items of one category that running programs hold, and the programs,
// named as the review's note names them: "Chrome", "Chrome and VS Code"
// (empty when none).
struct HeldBack {
    int count = 0;
    QString programs;
};
HeldBack heldBackIn(const ReclaimItems& items, std::string_view categoryID,
                    const std::unordered_map<std::string, std::string>& conflicts);

// Colour of a grade on the bubbles, the legend and the popover: green, amber, coral.
QColor safetyColor(engine::ReclaimSafety safety);

// "No categories selected" for no ticks, else "N items · X".
QString categorySummaryText(const QSet<QString>& ticked, const ReclaimItems& tickedItems);
// The Select menu's title: "None", or the number of ticked ids.
QString selectMenuTitle(const QSet<QString>& ticked);

// The safety popover.
QString safetyExplanation(engine::ReclaimSafety safety);
QString safetyFootnote();

// ---- Developer mode ----

// "all" at 0 (or below), else "N days".
QString ageValueText(int days);
// Why the list is empty when the age filter hides every item.
QString noneOldEnoughText(int days);
// "N of M shown".
QString shownText(qsizetype shown, qsizetype total);
// "N items · X".
QString groupSummaryText(qsizetype count, qint64 bytes);
// "quit NAME to clear".
QString lockedNote(const QString& program);
// Whole days from modified to now, truncated; 0 for a date in the future.
qint64 ageInDays(engine::TimePoint modified, engine::TimePoint now);
// "17d".
QString ageText(engine::TimePoint modified, engine::TimePoint now);
// "N items selected".
QString selectedCountText(qsizetype count);

// ---- review sheet ----

// "N items · T to Trash · C via command · X to recover".
QString reviewCountsLine(const ReclaimItems& items);
// "Move X to Trash" / "Delete X permanently"; with items cleaned by their
// tool the split is named: "Clean X — T to Trash, C by command" or
// "Clean X — T deleted permanently, C by command".
QString confirmLabel(const ReclaimItems& items, bool hardDelete);
// What a review leaves out because programs hold it: "2 items left out.
// Quit Code to clear its caches." ("… Quit Code and Slack to clear their
// caches."); empty when nothing is held back. conflicts maps item ids to the
// programs' names.
QString heldBackText(const ReclaimItems& heldBack, const std::unordered_map<std::string, std::string>& conflicts);

// The done face of the sheet, from what happened. Its figure is the
// review's for what went: "1.2 GB · 2 items"; where less came back than the
// review listed, it says so: "900 MB of the 1.2 GB reviewed · 2 items".
struct DoneFacts {
    bool hardDelete = false;                // the clean-up deleted for good
    int reclaimed = 0;                      // removed (or cleaned by their tool), of at least 1 byte
    int succeeded = 0;                      // every result that removed or cleaned, 0 bytes included
    int failed = 0;                         // results that failed
    int removedFolders = 0;                 // folders moved to the Trash (or deleted, with hardDelete)
    bool ranCommands = false;               // a tool's clean-up ran
    qint64 freed = 0;                       // bytes given back (or moved to the Trash), in the review's figures
    qint64 reviewed = 0;                    // what the review listed of the items that went
    bool freedComplete = true;              // false: part of a folder could not be read, more comes back
    bool freedShared = false;               // true: a folder's volume may share blocks, less may come back
    bool trashEmptied = false;              // the Trash was emptied from the sheet
    services::TrashEmptying emptying = {};  // what that emptying did
};

struct DoneTexts {
    QString headline;
    QString summary;
    QString explanation;
    bool success = true;           // the mark is the green check; false: a warning
    bool offerEmptyTrash = false;  // "Keep in Trash" and "Empty Trash & free space"; else "Done" alone
};

DoneTexts doneTexts(const DoneFacts& facts);

// The facts of the last clean-up.
DoneFacts doneFacts(const model::CleanupRun& cleanup, bool hardDelete);

// Up to `shown` lines "NAME — ERROR" for failed removals, then "and N more".
QString failureLines(const std::vector<std::pair<std::string, std::string>>& failures, int shown = 3);

}  // namespace tolm::screens
