/*
 * Checks the reclaim screen's text builders against exact expected strings. They cover category
 * and group summaries, select-menu and age labels, ages rounded to whole days, the dry-run sheet's
 * counts line and confirm label, the held-back note, the texts shown once a clean-up is done, and
 * the failure lines. Each case builds Reclaimable values with a local helper and compares the
 * builder's output to literal text, so any change to wording, plurals or size units surfaces here
 * first. The table-driven tests print each case's label on failure.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "screens/reclaim/ReclaimTexts.h"

using namespace tolm::screens;
using tolm::engine::Reclaimable;
using tolm::engine::ReclaimMethod;
using tolm::engine::ReclaimSafety;

namespace {

// Builds a bare Reclaimable whose id is its own path. With command set, the method becomes a tool
// run; otherwise the default method stays, which the counts below treat as a move to the Trash.
Reclaimable item(std::string path, qint64 size, std::string category, bool command = false) {
    Reclaimable r;
    // The id has to be copied before the next line moves path away; swapping the two lines would
    // leave id holding a moved-from string.
    r.id = path;
    r.path = std::move(path);
    r.size = size;
    r.categoryID = std::move(category);
    // The executable and arguments only mark the item as a command clean-up; no test here runs
    // them.
    if (command) r.method = ReclaimMethod::command("/usr/bin/cargo", {"clean"});
    return r;
}

}  // namespace

// Sizes use decimal units: 1,200,000 bytes reads "1.2 MB" and 1,500,000,000 bytes reads "1.5 GB".
// Counts pick the singular or plural noun. An age of zero or below means no age filter and reads
// "all".
TEST(ReclaimTexts, TextsWithNumbers) {
    const ReclaimItems one{item("/h/a", 1'200'000, "node_modules")};
    struct Case {
        QString actual;
        QString expected;
    };
    // Nothing ticked gives its own phrase, while a ticked category with no items still gives a
    // count line: "0 items · 0 bytes".
    const Case cases[] = {
        {categorySummaryText({}, {}), "No categories selected"},
        {categorySummaryText({"node_modules"}, one), "1 item · 1.2 MB"},
        {categorySummaryText({"node_modules"}, {}), "0 items · 0 bytes"},
        {selectMenuTitle({}), "None"},
        {selectMenuTitle({"a", "b"}), "2"},
        {ageValueText(0), "all"},
        {ageValueText(-2), "all"},
        {ageValueText(1), "1 day"},
        {ageValueText(180), "180 days"},
        {shownText(3, 10), "3 of 10 shown"},
        {groupSummaryText(1, 1'500'000'000), "1 item · 1.5 GB"},
        {lockedNote("Code"), "quit Code to clear"},
        {selectedCountText(1), "1 item selected"},
        {safetyFootnote(),
         "Items go to the Trash unless you choose permanent deletion; clean-ups that run a tool cannot be undone."},
    };
    // Failures print both strings, which is enough to find the case because every expected text is
    // distinct.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// ageText floors to whole days and never goes below zero. A time one day in the future (-86,400 s)
// and one second short of a day (86,399 s) both read "0d", 36 hours reads "1d", and 17 days plus 5
// s reads "17d".
TEST(ReclaimTexts, AgeInWholeDaysNeverNegative) {
    // A fixed epoch second makes the cases independent of the wall clock.
    const auto now = tolm::engine::timePointFrom(1'800'000'000);
    struct Case {
        std::int64_t secondsAgo;
        QString text;
    };
    const Case cases[] = {
        {-86'400, "0d"}, {0, "0d"}, {86'399, "0d"}, {36 * 3600, "1d"}, {17 * 86'400 + 5, "17d"},
    };
    // The seconds offset is streamed so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(ageText(now - std::chrono::seconds(c.secondsAgo), now), c.text) << c.secondsAgo;
}

// The mixed list totals 600 + 300 + 200 + 100 MB = 1.2 GB, with three items going to the Trash and
// one cleaned by command. The confirm label reads "Move"/"Delete" when no command is involved, and
// "Clean … — n …, m by command" as soon as one is.
TEST(ReclaimTexts, ReviewCountsAndConfirmLabel) {
    const ReclaimItems mixed{
        item("/h/a/node_modules", 600'000'000, "node_modules"),
        item("/h/b/node_modules", 300'000'000, "node_modules"),
        item("/h/c/node_modules", 200'000'000, "node_modules"),
        item("/h/rs/target", 100'000'000, "rust_target", true),
    };
    // Only the first two items: 600 MB + 300 MB = 900 MB, with no command item, so the label takes
    // the Trash-only or permanent wording.
    const ReclaimItems trashOnly(mixed.begin(), mixed.begin() + 2);
    // An empty list still yields the full line, with every figure at zero.
    EXPECT_EQ(reviewCountsLine({}), "0 items · 0 to Trash · 0 via command · 0 bytes to recover");
    EXPECT_EQ(reviewCountsLine(mixed), "4 items · 3 to Trash · 1 via command · 1.2 GB to recover");
    EXPECT_EQ(confirmLabel(trashOnly, false), "Move 900 MB to Trash");
    EXPECT_EQ(confirmLabel(trashOnly, true), "Delete 900 MB permanently");
    EXPECT_EQ(confirmLabel(mixed, false), "Clean 1.2 GB — 3 to Trash, 1 by command");
    EXPECT_EQ(confirmLabel(mixed, true), "Clean 1.2 GB — 3 deleted permanently, 1 by command");
}

// The held-back note counts items but names each program once. Two items held by one program give
// "Quit Code … its caches". A third item held by another program joins the two names with "and"
// and switches to "their caches". An empty list gives an empty string.
TEST(ReclaimTexts, HeldBackNamesTheProgramsOnce) {
    const ReclaimItems held{item("/h/.config/Code/Cache", 1, "electron_cache"),
                            item("/h/.config/Code/GPUCache", 1, "electron_cache"),
                            item("/h/.config/Slack/Cache", 1, "electron_cache")};
    // Conflicts map an item's path to the program name the note shows.
    const std::unordered_map<std::string, std::string> conflicts{
        {"/h/.config/Code/Cache", "Code"}, {"/h/.config/Code/GPUCache", "Code"}, {"/h/.config/Slack/Cache", "Slack"}};
    EXPECT_EQ(heldBackText({}, conflicts), "");
    EXPECT_EQ(heldBackText({held[0], held[1]}, conflicts),
              "2 items left out while their program runs. Quit Code to clear its caches.");
    EXPECT_EQ(heldBackText(held, conflicts),
              "3 items left out while their program runs. Quit Code and Slack to clear their caches.");
}

// Table of done-face outcomes. The headline follows what happened: moved, deleted permanently,
// nothing removed, only a tool ran, or the Trash emptying's result. The summary prefixes "at
// least" when freedComplete is false and "up to" when freedShared is set, and appends "n skipped"
// when removals failed. In these cases offerEmptyTrash is true exactly when folders went to the
// Trash with hardDelete off and the Trash has not yet been emptied.
TEST(ReclaimTexts, DoneFaceSaysWhatHappened) {
    using tolm::services::TrashEmptying;
    struct Case {
        const char* what;
        DoneFacts facts;
        QString headline;
        QString summary;
        bool success;
        bool offerEmpty;
        QString explanationHas;
        QString explanationLacks;
    };
    // For the emptying cases, the expected texts show the second TrashEmptying count as entries
    // that stayed and the flag as an unreadable Trash folder. Zero entries removed makes the
    // headline a failure; some removed keeps "Space reclaimed" even when others stayed.
    const Case cases[] = {
        {"moved to the Trash",
         {.reclaimed = 2, .succeeded = 2, .removedFolders = 2, .freed = 1'000'000},
         "Moved to the Trash",
         "1 MB · 2 items",
         true,
         true,
         "recoverable",
         "can't be undone"},
        {"one item",
         {.reclaimed = 1, .succeeded = 1, .removedFolders = 1, .freed = 5'000},
         "Moved to the Trash",
         "5 KB · 1 item",
         true,
         true,
         "recoverable",
         ""},
        {"deleted for good",
         {.hardDelete = true, .reclaimed = 2, .succeeded = 2, .removedFolders = 2, .freed = 1'000'000},
         "Deleted permanently",
         "1 MB · 2 items",
         true,
         false,
         "gone for good",
         "recoverable"},
        {"part of a moved folder could not be read",
         {.reclaimed = 2, .succeeded = 2, .removedFolders = 2, .freed = 1'000'000, .freedComplete = false},
         "Moved to the Trash",
         "at least 1 MB · 2 items",
         true,
         true,
         "recoverable",
         ""},
        {"a moved folder's volume may share blocks",
         {.reclaimed = 1, .succeeded = 1, .removedFolders = 1, .freed = 200'000'000, .freedShared = true},
         "Moved to the Trash",
         "up to 200 MB · 1 item",
         true,
         true,
         "recoverable",
         ""},
        {"a deleted folder's volume may share blocks",
         {.hardDelete = true,
          .reclaimed = 1,
          .succeeded = 1,
          .removedFolders = 1,
          .freed = 200'000'000,
          .freedShared = true},
         "Deleted permanently",
         "up to 200 MB · 1 item",
         true,
         false,
         "gone for good",
         "recoverable"},
        {"every removal failed",
         {.failed = 3},
         "Nothing was removed",
         "0 bytes · 0 items · 3 skipped",
         false,
         false,
         "failed",
         "recoverable"},
        {"every permanent removal failed",
         {.hardDelete = true, .failed = 1},
         "Nothing was removed",
         "0 bytes · 0 items · 1 skipped",
         false,
         false,
         "failed",
         ""},
        {"a tool ran beside a move",
         {.reclaimed = 2, .succeeded = 2, .removedFolders = 1, .ranCommands = true, .freed = 2'000},
         "Moved to the Trash",
         "2 KB · 2 items",
         true,
         true,
         "can't be undone",
         ""},
        {"only a tool ran",
         {.reclaimed = 1, .succeeded = 1, .ranCommands = true, .freed = 2'000},
         "Cleaned up",
         "2 KB · 1 item",
         true,
         false,
         "can't be undone",
         "recoverable"},
        {"only a tool ran, permanent box on",
         {.hardDelete = true, .reclaimed = 1, .succeeded = 1, .ranCommands = true},
         "Cleaned up",
         "0 bytes · 1 item",
         true,
         false,
         "can't be undone",
         "gone for good"},
        {"emptied",
         {.reclaimed = 1,
          .succeeded = 1,
          .removedFolders = 1,
          .trashEmptied = true,
          .emptying = TrashEmptying{4, 0, false}},
         "Space reclaimed",
         "0 bytes · 1 item",
         true,
         false,
         "The Trash was emptied. Your free space is now updated.",
         "stayed"},
        {"emptied, some stayed",
         {.trashEmptied = true, .emptying = TrashEmptying{4, 2, false}},
         "Space reclaimed",
         "0 bytes · 0 items",
         true,
         false,
         "2 entries could not be removed and stayed in the Trash.",
         ""},
        {"nothing could be removed from the Trash",
         {.trashEmptied = true, .emptying = TrashEmptying{0, 3, false}},
         "The Trash could not be emptied",
         "0 bytes · 0 items",
         false,
         false,
         "3 entries could not be removed",
         ""},
        {"Trash unreadable",
         {.trashEmptied = true, .emptying = TrashEmptying{0, 0, true}},
         "The Trash could not be emptied",
         "0 bytes · 0 items",
         false,
         false,
         "couldn't read the Trash folder",
         ""},
    };
    for (const Case& c : cases) {
        // doneTexts depends only on the facts passed in, so each case stands alone.
        const DoneTexts texts = doneTexts(c.facts);
        EXPECT_EQ(texts.headline, c.headline) << c.what;
        EXPECT_EQ(texts.summary, c.summary) << c.what;
        EXPECT_EQ(texts.success, c.success) << c.what;
        EXPECT_EQ(texts.offerEmptyTrash, c.offerEmpty) << c.what;
        // The explanation is streamed on failure because only a fragment of it is compared.
        EXPECT_TRUE(texts.explanation.contains(c.explanationHas)) << c.what << ": " << texts.explanation.toStdString();
        // An empty lacks-string means no absence check. QString::contains with an empty needle is
        // true, so the check would fail every such case.
        if (!c.explanationLacks.isEmpty()) {
            EXPECT_FALSE(texts.explanation.contains(c.explanationLacks)) << c.what;
        }
    }
}

// Each failure line shows the path's last component, then an em dash and the error. Only three
// lines are listed and the rest are summed up, so five failures give three lines plus "and 2
// more". The markup-like name "<b>x" comes back exactly as given, so failureLines does not escape
// it.
TEST(ReclaimTexts, FailureLinesNameTheItemAndTheError) {
    const std::vector<std::pair<std::string, std::string>> failures{
        {"/h/a/node_modules", "Permission denied"}, {"/h/b/<b>x", "exit 1: no"},
        {"/h/c", "Read-only file system"},          {"/h/d", "Read-only file system"},
        {"/h/e", "Read-only file system"},
    };
    // No failures give an empty string, not a heading with nothing under it.
    EXPECT_EQ(failureLines({}), "");
    EXPECT_EQ(failureLines(failures),
              "node_modules — Permission denied\n<b>x — exit 1: no\nc — Read-only file system\nand 2 more");
}
