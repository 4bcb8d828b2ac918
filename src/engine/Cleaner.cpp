/*
 * Runs a cleaning tool as a child process and turns its outcome into a per-item Result, counts
 * items by removal method, and finds a running program that holds an application-scoped item's
 * folder. runCommand builds its child through commandRequest, so each tool starts from the same
 * neutral folder.
 */
#include "engine/Cleaner.h"

#include <algorithm>

#include "engine/PathText.h"
#include "engine/ProcessSnapshot.h"
#include "engine/ReclaimCategory.h"

namespace tolm::engine::Cleaner {
namespace {

// Where a tool runs: a folder no scanned project can put a file in.
constexpr std::string_view kNeutralFolder = "/";

}  // namespace

// The item does not shape the child: only the tool, its arguments and the "/" working folder are
// set, and the last two fields stay at their defaults.
ChildRequest commandRequest(const std::string& tool, const std::vector<std::string>& args, const Reclaimable&) {
    return ChildRequest{tool, args, std::string(kNeutralFolder), {}, {}};
}

Result runCommand(const std::string& tool, const std::vector<std::string>& args, const Reclaimable& item,
                  const ChildLauncher& launcher) {
    const ChildOutcome outcome = launcher(commandRequest(tool, args, item));
    // A tool that never started fails with the launcher's own error text.
    if (!outcome.started) return {item.id, item, Status::failed("Couldn't start " + tool + ": " + outcome.startError)};
    std::string output = outputText(outcome.output);
    // A signal counts as failure even when the exit status reads 0, and the message then shows
    // "exit 0".
    if (outcome.exitStatus != 0 || outcome.signaled)
        return {item.id, item, Status::failed("exit " + std::to_string(outcome.exitStatus) + ": " + output)};
    return {item.id, item, Status::ranCommand(std::move(output))};
}

int trashCount(const std::vector<Reclaimable>& items) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Reclaimable& item) { return !item.method.isCommand(); }));
}

int commandCount(const std::vector<Reclaimable>& items) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Reclaimable& item) { return item.method.isCommand(); }));
}

// Names are tried in runningNames order, so the result is the first listed name that matches any
// folder on the path, not the folder nearest the root.
std::optional<std::string> runningConflict(const Reclaimable& item, const std::vector<std::string>& runningNames) {
    const ReclaimCategory* category = findCategory(item.categoryID);
    if (!category || !category->appScoped) return std::nullopt;
    // Every folder name on the item's path, the item's own name excepted.
    const std::string_view path = item.path;
    for (const std::string& name : runningNames) {
        // An empty name would match the empty segment between two adjacent slashes, so it is
        // skipped.
        if (name.empty()) continue;
        // Each segment lies between two slashes. For "/home/u/.config/Code/Cache" the segments are
        // home, u, .config and Code; "Cache" has no slash after it, so the loop breaks before
        // comparing it.
        for (size_t at = path.find('/'); at != std::string_view::npos;) {
            const size_t end = path.find('/', at + 1);
            if (end == std::string_view::npos) break;
            if (sameProgramName(path.substr(at + 1, end - at - 1), name)) return name;
            at = end;
        }
    }
    return std::nullopt;
}

// Takes its names from a process snapshot and applies the same test.
std::optional<std::string> runningConflict(const Reclaimable& item, const ProcessSnapshot& running) {
    return runningConflict(item, running.names());
}

}  // namespace tolm::engine::Cleaner
