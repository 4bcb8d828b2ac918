#pragma once
// What a clean-up of reclaimable items needs of the engine: the record of
// one item; the check of a cache's folder before its own tool runs, and the
// run of that tool on the folder that was checked, from a neutral working
// folder ("/"), so no file in a scanned folder can choose which program runs
// or what it removes; the counts the review shows and the running-program
// test. The clean-up itself, with its removals, is the model's
// (model/ReclaimCleaner.h).
//
// Thread: any; no state. runCommand blocks until its tool has ended;
// checkCommand reads the file system.
// Failure: never throws; a tool that fails says why in its record.

#include <optional>
#include <string>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/reclaim/ChildProcess.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ProcessSnapshot.h"
#include "engine/removal/SafeRemoval.h"

namespace tolm::engine::Cleaner {

// What a clean-up did with one item: the item, what became of it as of any
// removal, and what the run of its own tool adds.
struct Record {
    Reclaimable item;
    // removed: its folder went (to the Trash or for good), or its tool
    // cleaned it (toolOutput set). refused: a removal rule's reason, or
    // error EBUSY, message "NAME is running": a running program holds it and
    // it was left alone. failed: the reason (a tool that could not start or
    // exited with another status than 0 says so). path is the item's.
    // freedBytes for a tool's clean-up: what the listed folder lost, measured
    // by the caller (model/MeasuredCleanup.h), 0 until then.
    RemovalOutcome outcome;
    // The output of the item's own tool, when it ran and exited 0.
    std::optional<std::string> toolOutput;
    // The program that holds it, when it was left alone (heldBy).
    std::string holder;

    bool ranTool() const { return toolOutput.has_value(); }
    bool heldBack() const;
    // Neither removed nor held back: what a screen reports as failed.
    bool failed() const { return !outcome.removed() && !heldBack(); }
};

// The record of item with outcome, its path the item's.
Record recordOf(const Reclaimable& item, RemovalOutcome outcome);
// item's tool ran and exited 0 with output.
Record toolRan(const Reclaimable& item, std::string output);
// item failed with message.
Record failedWith(const Reclaimable& item, std::string message);
// item was left alone while program runs: refused, EBUSY, "PROGRAM is
// running"; holder is program.
Record heldBy(const Reclaimable& item, const std::string& program);

// The descriptor number a tool finds the place it cleans at: /proc/self/fd/3.
inline constexpr int kPlaceDescriptor = 3;

// Checks a command item before its tool runs, as a removal checks its
// folder (checkRemoval, SafeRemoval.h): the rules, the listing's anchors and
// the identity it was listed with. The tool removes for good, so a refusal
// reads as one ("… was not deleted: …"); it comes back as the item's
// record, refused or failed. When the item passes, place holds the folder
// its tool's arguments name (npm's --cache: the folder that holds the item;
// pnpm's --store-dir: the item), opened from what was checked; it is left
// invalid when they name none.
std::optional<Record> checkCommand(const Reclaimable& item, const RemovalRules& rules, Descriptor& place);

// Runs item's tool (commandRequest) once checkCommand let it: toolRan with
// the output on exit status 0, failed "exit N: OUTPUT" otherwise, failed
// "Couldn't start TOOL: ERROR" when the tool cannot be started. Output that
// is not UTF-8 reads as "". place: the folder checkCommand opened, or -1.
// Once stop is raised (a quit) the tool is ended (ChildRequest::stop):
// failed, ECANCELED, "PATH was not cleaned: Tolm is quitting, and TOOL was
// stopped."
Record runCommand(const Reclaimable& item, int place, const ChildLauncher& launcher = runChild,
                  const CancelFlag* stop = nullptr);

// The child process runCommand starts: the item's tool and its arguments as
// the classifier gave them, run from "/", where no project's configuration
// (.npmrc, rust-toolchain.toml, .cargo/config.toml) can redirect it. The
// user's own configuration still applies, except where the arguments name
// the place to clean themselves (npm's --cache, pnpm's --store-dir: see
// ReclaimClassifierRules.h). Given a place (a descriptor, not -1), that
// argument reads /proc/self/fd/3 and the child gets place as descriptor 3:
// the tool cleans the folder that was checked, whatever link is made on its
// path after the check. Without one the arguments stay as listed.
ChildRequest commandRequest(const Reclaimable& item, int place);

// Items whose method is trash / a command; the two add up to items.size().
int trashCount(const std::vector<Reclaimable>& items);
int commandCount(const std::vector<Reclaimable>& items);

// Why a running program holds an item, which a clean-up then leaves alone.
struct Holder {
    std::string program;  // the program's name as its process gives it ("signal-desktop")
    // The folder on the item's path the program's name matched ("Signal"),
    // as the path spells it; "" when it has a file open, or works, inside
    // the item.
    std::string folder;

    friend bool operator==(const Holder& a, const Holder& b) = default;
};

// The one test of whether a running program holds an item, for every
// clean-up (Reclaim, the quick clean-up) and the figures that promise them:
//  - for an item of an application-scoped category, a running program whose
//    name equals a folder name on the item's path (not the item's own name),
//    ASCII letters compared case-insensitively, so "code" holds back
//    ~/.config/Code/Cache and "codec" does not; or whose name is one of that
//    folder's programs in kAppFolderPrograms ("signal-desktop" holds back
//    ~/.config/Signal/Cache, "chrome" ~/.config/google-chrome/Default/Cache);
//  - for any item, a program with a file open at or inside the item's path,
//    or whose working folder is there, as written or with its links
//    resolved, compared where they lie on disk: through another mount of
//    the folder too (a bind mount of the home).
// Names are tried first, processes in the snapshot's order; none when no
// program holds the item. Reads the item's real path only when some process
// has a file open or a working folder (ProcessSnapshot::holdingOpen).
std::optional<Holder> holderOf(const Reclaimable& item, const ProcessSnapshot& running);

// The application whose data folder is `folder` in kAppFolderPrograms, by
// the name the user knows it by ("VS Code" for "Code", letters compared as
// there); empty for a folder the table has no row for.
std::string_view applicationOfFolder(std::string_view folder);

// The holder's program name, or none.
std::optional<std::string> runningConflict(const Reclaimable& item, const ProcessSnapshot& running);
// The same where only program names are known: each name stands for a
// process with no open file, in the list's order.
std::optional<std::string> runningConflict(const Reclaimable& item, const std::vector<std::string>& runningNames);

}  // namespace tolm::engine::Cleaner
