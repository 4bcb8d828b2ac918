#include "engine/Cleaner.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/PathText.h"
#include "engine/ProcessSnapshot.h"
#include "engine/ReclaimCategory.h"

namespace tolm::engine::Cleaner {
namespace {

// Where a tool runs: a folder no scanned project can put a file in.
constexpr std::string_view kNeutralFolder = "/";

// One piece of work: a trash item alone, or every command item that would
// start the very same child process.
struct Unit {
    std::vector<const Reclaimable*> items;
};

std::string commandKey(const ChildRequest& request) {
    std::string key = request.tool;
    for (const auto& arg : request.args) {
        key += '\0';
        key += arg;
    }
    key += '\0';
    key += '\0';
    key += request.workingDirectory;
    return key;
}

std::vector<Unit> plan(const std::vector<Reclaimable>& items) {
    std::vector<Unit> units;
    std::unordered_set<std::string_view> seenIDs;
    std::unordered_map<std::string, size_t> unitOfCommand;
    for (const Reclaimable& item : items) {
        if (!seenIDs.insert(item.id).second) continue;
        if (!item.method.isCommand()) {
            units.push_back(Unit{{&item}});
            continue;
        }
        const std::string key = commandKey(commandRequest(item.method.tool, item.method.args, item));
        const auto [it, added] = unitOfCommand.emplace(key, units.size());
        if (added) {
            units.push_back(Unit{{&item}});
        } else {
            units[it->second].items.push_back(&item);
        }
    }
    return units;
}

}  // namespace

ChildRequest commandRequest(const std::string& tool, const std::vector<std::string>& args, const Reclaimable&) {
    return ChildRequest{tool, args, std::string(kNeutralFolder), {}, {}};
}

Result runCommand(const std::string& tool, const std::vector<std::string>& args, const Reclaimable& item,
                  const ChildLauncher& launcher) {
    const ChildOutcome outcome = launcher(commandRequest(tool, args, item));
    if (!outcome.started) return {item.id, item, Status::failed("Couldn't start " + tool + ": " + outcome.startError)};
    std::string output = outputText(outcome.output);
    if (outcome.exitStatus != 0 || outcome.signaled)
        return {item.id, item, Status::failed("exit " + std::to_string(outcome.exitStatus) + ": " + output)};
    return {item.id, item, Status::ranCommand(std::move(output))};
}

Result cleanItem(const Reclaimable& item, const Request& request, const ItemRemover& remove,
                 const ChildLauncher& launcher) {
    if (const auto program = runningConflict(item, request.runningNames))
        return {item.id, item, Status::skipped(*program + " is running"), 0};
    if (item.method.isCommand()) return runCommand(item.method.tool, item.method.args, item, launcher);
    const RemovalOutcome outcome =
        remove(item.path, request.hardDelete ? RemovalMode::permanent : RemovalMode::trash, request.rules);
    if (outcome.removed()) return {item.id, item, Status::trashed(), outcome.freedBytes};
    return {item.id, item, Status::failed(outcome.message), outcome.freedBytes};
}

std::vector<Result> runCleaner(const std::vector<Reclaimable>& items, const Request& request, const ItemRemover& remove,
                               const ChildLauncher& launcher) {
    const std::vector<Unit> units = plan(items);
    std::vector<Result> results;
    results.reserve(units.size());
    std::mutex resultsLock;
    std::atomic<size_t> next{0};

    auto work = [&] {
        for (size_t index = next.fetch_add(1); index < units.size(); index = next.fetch_add(1)) {
            const Unit& unit = units[index];
            const Result first = cleanItem(*unit.items.front(), request, remove, launcher);
            std::lock_guard lock(resultsLock);
            results.push_back(first);
            for (size_t i = 1; i < unit.items.size(); ++i)
                results.push_back(Result{unit.items[i]->id, *unit.items[i], first.status, 0});
        }
    };

    // Mostly blocked on the disk or on a child: a thread per processor keeps
    // the machine busy without one thread per item.
    const size_t processors = std::max(2u, std::thread::hardware_concurrency());
    const size_t helpers = std::min(units.size(), processors) > 0 ? std::min(units.size(), processors) - 1 : 0;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the calling thread finishes whatever is left
        }
    }
    work();
    for (auto& thread : threads) thread.join();
    return results;
}

int trashCount(const std::vector<Reclaimable>& items) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Reclaimable& item) { return !item.method.isCommand(); }));
}

int commandCount(const std::vector<Reclaimable>& items) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Reclaimable& item) { return item.method.isCommand(); }));
}

std::optional<std::string> runningConflict(const Reclaimable& item, const std::vector<std::string>& runningNames) {
    const ReclaimCategory* category = findCategory(item.categoryID);
    if (!category || !category->appScoped) return std::nullopt;
    // Every folder name on the item's path, the item's own name excepted.
    const std::string_view path = item.path;
    for (const std::string& name : runningNames) {
        if (name.empty()) continue;
        for (size_t at = path.find('/'); at != std::string_view::npos;) {
            const size_t end = path.find('/', at + 1);
            if (end == std::string_view::npos) break;
            if (sameProgramName(path.substr(at + 1, end - at - 1), name)) return name;
            at = end;
        }
    }
    return std::nullopt;
}

std::optional<std::string> runningConflict(const Reclaimable& item, const ProcessSnapshot& running) {
    return runningConflict(item, running.names());
}

}  // namespace tolm::engine::Cleaner
