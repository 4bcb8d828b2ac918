#pragma once
// Cleans reclaimable items: a folder is handed to the caller's remover (the
// application's one removal path) to go to the Trash or be deleted for good;
// a command item runs its owner's tool from a neutral working folder ("/"),
// so no file in a scanned folder can choose which program runs or what it
// removes. The cleaner itself removes nothing. One result per item.
//
// Thread: runCleaner blocks its caller until every item is done; the work
// runs on a few worker threads (bounded by the machine's processors, joined
// before return), each touching only its own item's folder or child process.
// Failure: never throws; each item fails on its own and says why.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ChildProcess.h"
#include "engine/ProcessSnapshot.h"
#include "engine/Reclaimable.h"
#include "engine/SafeRemoval.h"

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
    // Allocated bytes given back (see RemovalOutcome::freedBytes); 0 for a
    // tool's clean-up, which the caller measures.
    std::int64_t freedBytes = 0;
};

// How a clean-up removes: to the Trash or for good, under which rules, and
// which programs run now (an item of an application-scoped category that a
// running program holds is skipped).
struct Request {
    bool hardDelete = false;
    RemovalRules rules;
    std::vector<std::string> runningNames;
};

// Cleans every item: remove takes each trash-method folder, in the Trash
// mode, or for good with hardDelete, under the request's rules; command items
// run their tool either way. A folder the remover refuses fails with the
// refusal's reason; an item a running program holds is skipped. Results come
// in the order the items finished. Items repeating an earlier item's id are
// dropped (the first is kept); command items with the same tool and arguments
// share one run of the tool and each get its result. launcher starts the
// tools (tests pass a fake). remove is called from several threads at once.
std::vector<Result> runCleaner(const std::vector<Reclaimable>& items, const Request& request, const ItemRemover& remove,
                               const ChildLauncher& launcher = runChild);

// The work for one item, on the calling thread.
Result cleanItem(const Reclaimable& item, const Request& request, const ItemRemover& remove,
                 const ChildLauncher& launcher = runChild);

// Runs tool with args for item: ranCommand with the output on exit status 0,
// failed "exit N: OUTPUT" otherwise, failed with the start error when the
// tool cannot be started. Output that is not UTF-8 reads as "".
Result runCommand(const std::string& tool, const std::vector<std::string>& args, const Reclaimable& item,
                  const ChildLauncher& launcher = runChild);

// The child process runCommand starts: the tool and its arguments as the
// classifier gave them, run from "/", where no project's configuration
// (.npmrc, rust-toolchain.toml, .cargo/config.toml) can redirect it; the
// user's own configuration still applies.
ChildRequest commandRequest(const std::string& tool, const std::vector<std::string>& args, const Reclaimable& item);

// Items whose method is trash / a command; the two add up to items.size().
int trashCount(const std::vector<Reclaimable>& items);
int commandCount(const std::vector<Reclaimable>& items);

// For an item of an application-scoped category: the first running program
// name N that equals a folder name on the item's path ("/N/"), ASCII letters
// compared case-insensitively, so "code" holds back ~/.config/Code/Cache and
// "codec" does not; none otherwise. runningNames are program names as a
// snapshot's names() lists them (ProcessSnapshot.h).
std::optional<std::string> runningConflict(const Reclaimable& item, const ProcessSnapshot& running);
std::optional<std::string> runningConflict(const Reclaimable& item, const std::vector<std::string>& runningNames);

}  // namespace tolm::engine::Cleaner
