#pragma once
// Removes reclaimable items: a folder goes to the Trash or is deleted for
// good, a command item runs its owner's tool. One result per item.
//
// Thread: runCleaner blocks its caller until every item is done; the work
// runs on a few worker threads (bounded by the machine's processors, joined
// before return), each touching only its own item's folder or child process.
// Failure: never throws; each item fails on its own and says why.

#include <optional>
#include <string>
#include <vector>

#include "engine/ChildProcess.h"
#include "engine/ProcessSnapshot.h"
#include "engine/Reclaimable.h"

namespace tolm::engine::Cleaner {

struct Status {
    enum class Kind { ranCommand, skipped, failed, trashed };

    Kind kind = Kind::trashed;
    std::string text;  // ranCommand: the tool's output; skipped: reason; failed: error; trashed: ""

    static Status ranCommand(std::string output) { return {Kind::ranCommand, std::move(output)}; }
    static Status skipped(std::string reason) { return {Kind::skipped, std::move(reason)}; }
    static Status failed(std::string error) { return {Kind::failed, std::move(error)}; }
    static Status trashed() { return {Kind::trashed, {}}; }

    friend bool operator==(const Status& a, const Status& b) = default;
};

struct Result {
    std::string id;  // the item's id
    Reclaimable item;
    Status status;
};

// Cleans every item (hardDelete: delete trash-method folders permanently
// instead of moving them to the Trash; command items run their tool either
// way). Results come in the order the items finished. Items repeating an
// earlier item's id are dropped (the first is kept); command items with the
// same tool, arguments and working folder share one run of the tool and each
// get its result. launcher starts the tools (tests pass a fake).
std::vector<Result> runCleaner(const std::vector<Reclaimable>& items, bool hardDelete,
                               const ChildLauncher& launcher = runChild);

// The work for one item, on the calling thread.
Result cleanItem(const Reclaimable& item, bool hardDelete, const ChildLauncher& launcher = runChild);

// Runs tool with args for item: ranCommand with the output on exit status 0,
// failed "exit N: OUTPUT" otherwise, failed with the start error when the
// tool cannot be started. Output that is not UTF-8 reads as "".
Result runCommand(const std::string& tool, const std::vector<std::string>& args, const Reclaimable& item,
                  const ChildLauncher& launcher = runChild);

// The child process runCommand starts. A Rust build folder's clean-up runs
// in its project folder and is pinned to exactly that folder:
// cargo clean --manifest-path PROJECT/Cargo.toml --target-dir ITEM, with
// CARGO_TARGET_DIR removed from the tool's environment (it would redirect
// the clean-up to another folder).
ChildRequest commandRequest(const std::string& tool, const std::vector<std::string>& args, const Reclaimable& item);

// Items whose method is trash / a command; the two add up to items.size().
int trashCount(const std::vector<Reclaimable>& items);
int commandCount(const std::vector<Reclaimable>& items);

// For an item of an application-scoped category: the first running program
// name N that equals a folder name on the item's path ("/N/"), ASCII letters
// compared case-insensitively, so "code" holds back ~/.config/Code/Cache and
// "codec" does not; none otherwise. The first form takes one process
// snapshot (ProcessSnapshot.h); runningNames are program names as a
// snapshot's names() lists them.
std::optional<std::string> runningConflict(const Reclaimable& item);
std::optional<std::string> runningConflict(const Reclaimable& item, const ProcessSnapshot& running);
std::optional<std::string> runningConflict(const Reclaimable& item, const std::vector<std::string>& runningNames);

}  // namespace tolm::engine::Cleaner
