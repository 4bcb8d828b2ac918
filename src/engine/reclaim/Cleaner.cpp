/*
 * Checks and runs the clean-up tools of command items, and decides whether a running program holds
 * an item. checkCommand runs the removal check on the listed item and then, by the classifier rule
 * matching the item's category and tool, opens the place that the tool's arguments name.
 * commandRequest replaces that argument with /proc/self/fd/3 and passes the opened descriptor.
 * runCommand turns the launcher's outcome into a Record through the small record builders.
 * holderOf first matches folder names on the item's path against running program names, then looks
 * at open files and working folders; no state is kept between calls.
 */
#include "engine/reclaim/Cleaner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "engine/common/ItemIdentity.h"
#include "engine/common/PathText.h"
#include "engine/reclaim/AppFolderPrograms.h"
#include "engine/reclaim/ReclaimCategory.h"
#include "engine/reclaim/ReclaimClassifierRules.h"
#include "engine/removal/ProcessSnapshot.h"
#include "engine/removal/ResolvedItem.h"

namespace tolm::engine::Cleaner {
namespace {

// Where a tool runs: a folder no scanned project can put a file in.
constexpr std::string_view kNeutralFolder = "/";

// The argument of item's tool that names the place it cleans, and what
// that place is, by the classifier's rule for the item; Place::none when
// the arguments name none.
struct PlaceArgument {
    classifier::Place place = classifier::Place::none;
    // The index is that of the value after the option, not of the option itself.
    size_t index = 0;  // into item.method.args
};

// The first rule that has a place and matches the item's category and tool, and whose option
// appears among the arguments with a value after it, wins. For example, args {"cache", "clean",
// "--cache", "/x"} with option "--cache" give index 3.
PlaceArgument placeArgumentOf(const Reclaimable& item) {
    const std::vector<std::string>& args = item.method.args;
    for (const classifier::Rule& rule : classifier::kRules) {
        if (rule.place == classifier::Place::none || rule.categoryID != item.categoryID ||
            rule.tool != item.method.tool)
            continue;
        // The bound i + 1 < args.size() skips an option given last with no value, and it never
        // underflows on empty args.
        for (size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == rule.placeOption) return {rule.place, i + 1};
        }
    }
    return {};
}

// A refusal with ESTALE, worded as a permanent deletion, because the tool removes for good.
Record changedSinceListed(const Reclaimable& item) {
    RemovalOutcome outcome;
    outcome.result = RemovalOutcome::Result::refused;
    outcome.error = ESTALE;
    outcome.message = item.path + " was not deleted: it has changed since it was listed.";
    return recordOf(item, std::move(outcome));
}

}  // namespace

std::optional<Record> checkCommand(const Reclaimable& item, const RemovalRules& rules, Descriptor& place) {
    // Reset first, so place is invalid on every early return, a refusal included.
    place.reset();
    ResolvedItem checked;
    // checkRemoval fills checked with the parent descriptor, the name and the listed identity. An
    // outcome returned here is the item's refusal or failure.
    if (auto outcome = checkRemoval(item.listed(), RemovalMode::permanent, rules, checked))
        return recordOf(item, std::move(*outcome));
    switch (placeArgumentOf(item).place) {
        case classifier::Place::none: return std::nullopt;
        // The parent descriptor the check opened is moved out, so the tool works in the very
        // folder that was checked.
        case classifier::Place::parentFolder: place = std::move(checked.parent); return std::nullopt;
        case classifier::Place::folder: break;
    }
    // The item itself, opened where it was checked: a link or another
    // folder put in its place since is not the item.
    Descriptor folder(
        ::openat(checked.parent.get(), checked.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A failed open and an identity that the listing does not admit both read as changed since
    // listed.
    if (!folder.valid() || !checked.identity.admits(identityOfFolder(folder.get()))) return changedSinceListed(item);
    place = std::move(folder);
    return std::nullopt;
}

ChildRequest commandRequest(const Reclaimable& item, int place) {
    // Fields in order: tool, a copy of the args, working folder "/", and nothing unset or set in
    // the environment. passed stays -1 and stop stays null.
    ChildRequest request{item.method.tool, item.method.args, std::string(kNeutralFolder), {}, {}};
    const PlaceArgument argument = placeArgumentOf(item);
    // Both a descriptor and a place argument are needed. Otherwise the args go out as listed, with
    // no descriptor passed.
    if (place >= 0 && argument.place != classifier::Place::none) {
        // With kPlaceDescriptor 3 the value becomes "/proc/self/fd/3", which the child reaches
        // through the descriptor passed just below.
        request.args[argument.index] = "/proc/self/fd/" + std::to_string(kPlaceDescriptor);
        request.passed = {place, kPlaceDescriptor};
    }
    return request;
}

// Only refused with EBUSY, the pair heldBy makes; a rule refusal with any other error is not held
// back.
bool Record::heldBack() const { return outcome.result == RemovalOutcome::Result::refused && outcome.error == EBUSY; }

Record recordOf(const Reclaimable& item, RemovalOutcome outcome) {
    // Every builder goes through here, so each record's path is the item's.
    outcome.path = item.path;
    return Record{item, std::move(outcome), std::nullopt, {}};
}

Record toolRan(const Reclaimable& item, std::string output) {
    RemovalOutcome outcome;
    outcome.result = RemovalOutcome::Result::removed;
    Record record = recordOf(item, std::move(outcome));
    record.toolOutput = std::move(output);
    return record;
}

Record failedWith(const Reclaimable& item, std::string message) {
    RemovalOutcome outcome;
    outcome.result = RemovalOutcome::Result::failed;
    outcome.message = std::move(message);
    return recordOf(item, std::move(outcome));
}

Record heldBy(const Reclaimable& item, const std::string& program) {
    RemovalOutcome outcome;
    outcome.result = RemovalOutcome::Result::refused;
    outcome.error = EBUSY;
    outcome.message = program + " is running";
    Record record = recordOf(item, std::move(outcome));
    record.holder = program;
    return record;
}

Record runCommand(const Reclaimable& item, int place, const ChildLauncher& launcher, const CancelFlag* stop) {
    ChildRequest request = commandRequest(item, place);
    request.stop = stop;
    // Outcomes are tested in this order: start failure, then stop, then status. The output of a
    // stopped tool is never looked at.
    const ChildOutcome outcome = launcher(request);
    if (!outcome.started) return failedWith(item, "Couldn't start " + item.method.tool + ": " + outcome.startError);
    if (outcome.stopped) {
        Record record = failedWith(
            item, item.path + " was not cleaned: Tolm is quitting, and " + item.method.tool + " was stopped.");
        // ECANCELED keeps a stop on quit apart from an ordinary failure, which carries no error.
        record.outcome.error = ECANCELED;
        return record;
    }
    // Output that is not UTF-8 becomes "", so such a failure reads "exit 1: ".
    std::string output = outputText(outcome.output);
    // For a signalled child exitStatus holds the signal number: a child killed by signal 9 reads
    // "exit 9: …".
    if (outcome.exitStatus != 0 || outcome.signaled)
        return failedWith(item, "exit " + std::to_string(outcome.exitStatus) + ": " + output);
    return toolRan(item, std::move(output));
}

int trashCount(const std::vector<Reclaimable>& items) {
    // Both counts test isCommand, so together they add up to items.size().
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Reclaimable& item) { return !item.method.isCommand(); }));
}

int commandCount(const std::vector<Reclaimable>& items) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Reclaimable& item) { return item.method.isCommand(); }));
}

namespace {

// name is the folder's own name, or one of its programs in the table.
bool runsFrom(std::string_view name, std::string_view folder) {
    if (sameProgramName(name, folder)) return true;
    // Otherwise the name must be one of the programs of a table row whose folder matches; the
    // first matching row with such a program is enough.
    return std::any_of(kAppFolderPrograms.begin(), kAppFolderPrograms.end(), [&](const AppFolderPrograms& row) {
        return sameProgramName(row.folder, folder) &&
               std::any_of(row.programs.begin(), row.programs.end(), [&](std::string_view program) {
                   // Empty program entries in the table are passed over.
                   return !program.empty() && sameProgramName(program, name);
               });
    });
}

// The first folder on path (the last component excepted) that name runs from.
std::optional<std::string_view> folderRunBy(std::string_view path, std::string_view name) {
    if (name.empty()) return std::nullopt;
    // The loop tries each text between two slashes, so the last component is never tried.
    // "/home/u/.config/Code/Cache" tries home, u, .config and Code, not Cache; the text before the
    // first slash is never tried either.
    for (size_t at = path.find('/'); at != std::string_view::npos;) {
        const size_t end = path.find('/', at + 1);
        if (end == std::string_view::npos) break;
        const std::string_view folder = path.substr(at + 1, end - at - 1);
        // Empty segments from "//" are skipped.
        if (!folder.empty() && runsFrom(name, folder)) return folder;
        at = end;
    }
    return std::nullopt;
}

std::optional<Holder> holderByName(const Reclaimable& item, const ProcessSnapshot& running) {
    const ReclaimCategory* category = findCategory(item.categoryID);
    // Name matching applies only to application-scoped categories; an unknown category ID gives
    // none.
    if (!category || !category->appScoped) return std::nullopt;
    for (const ProcessEntry& process : running.processes()) {
        // For each process comm is tried before exeName. The first process in snapshot order that
        // matches wins.
        for (const std::string* name : {&process.comm, &process.exeName}) {
            if (const auto folder = folderRunBy(item.path, *name)) return Holder{*name, std::string(*folder)};
        }
    }
    return std::nullopt;
}

std::optional<Holder> holderByOpenFile(const Reclaimable& item, const ProcessSnapshot& running) {
    const ProcessEntry* process = running.holdingOpen(item.path);
    if (!process) return std::nullopt;
    // A holder found by an open file or working folder has no folder name.
    return Holder{programName(*process), {}};
}

}  // namespace

std::string_view applicationOfFolder(std::string_view folder) {
    // The first row whose folder matches wins; with no match the result is an empty view.
    const auto row = std::find_if(kAppFolderPrograms.begin(), kAppFolderPrograms.end(),
                                  [&](const AppFolderPrograms& r) { return sameProgramName(r.folder, folder); });
    return row == kAppFolderPrograms.end() ? std::string_view() : row->app;
}

std::optional<Holder> holderOf(const Reclaimable& item, const ProcessSnapshot& running) {
    if (auto holder = holderByName(item, running)) return holder;
    return holderByOpenFile(item, running);
}

std::optional<std::string> runningConflict(const Reclaimable& item, const ProcessSnapshot& running) {
    if (auto holder = holderOf(item, running)) return std::move(holder->program);
    return std::nullopt;
}

std::optional<std::string> runningConflict(const Reclaimable& item, const std::vector<std::string>& runningNames) {
    std::vector<ProcessEntry> processes;
    processes.reserve(runningNames.size());
    // One entry per name, in list order, with every other field left empty.
    for (const std::string& name : runningNames) processes.push_back(ProcessEntry{0, name, {}, {}});
    return runningConflict(item, ProcessSnapshot(std::move(processes)));
}

}  // namespace tolm::engine::Cleaner
