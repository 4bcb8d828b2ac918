#include "model/ReclaimCleaner.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "model/HolderName.h"

namespace tolm::model {

using engine::Cleaner::Record;

namespace {

// One piece of work: a trash item alone, or every command item that would
// start the very same child process.
struct Unit {
    std::vector<const engine::Reclaimable*> items;
};

std::string commandKey(const engine::ChildRequest& request) {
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

std::vector<Unit> plan(const std::vector<engine::Reclaimable>& items) {
    std::vector<Unit> units;
    std::unordered_set<std::string_view> seenIDs;
    std::unordered_map<std::string, size_t> unitOfCommand;
    for (const engine::Reclaimable& item : items) {
        if (!seenIDs.insert(item.id).second) continue;
        if (!item.method.isCommand()) {
            units.push_back(Unit{{&item}});
            continue;
        }
        const std::string key = commandKey(engine::Cleaner::commandRequest(item, -1));
        const auto [it, added] = unitOfCommand.emplace(key, units.size());
        if (added) {
            units.push_back(Unit{{&item}});
        } else {
            units[it->second].items.push_back(&item);
        }
    }
    return units;
}

// Quitting: no tool starts and no folder goes any more.
bool quitting(const CleanupRequest& request) { return request.rules.cancel && request.rules.cancel->isRaised(); }

Record notCleanedOnQuit(const engine::Reclaimable& item) {
    return engine::Cleaner::failedWith(item, item.path + " was not cleaned: Tolm is quitting.");
}

// The command items of one unit: each is left alone while a program holds
// it, and checked as a removal would be; those that pass share one run of
// the tool, on the place the first of them was checked at. What each listed
// folder lost is measured on its own, so the others' freedBytes are 0.
std::vector<Record> cleanCommands(const std::vector<const engine::Reclaimable*>& items, const CleanupRequest& request,
                                  const engine::ChildLauncher& launcher) {
    std::vector<Record> records;
    std::vector<const engine::Reclaimable*> passed;
    engine::Descriptor place;
    for (const engine::Reclaimable* item : items) {
        if (quitting(request)) {
            records.push_back(notCleanedOnQuit(*item));
            continue;
        }
        if (const auto holder = engine::Cleaner::holderOf(*item, request.running)) {
            records.push_back(engine::Cleaner::heldBy(*item, holderName(*holder)));
            continue;
        }
        engine::Descriptor checked;
        if (auto refusal = engine::Cleaner::checkCommand(*item, request.rules, checked)) {
            records.push_back(std::move(*refusal));
            continue;
        }
        if (passed.empty()) place = std::move(checked);
        passed.push_back(item);
    }
    if (passed.empty()) return records;
    // A quit ends the tool rather than waiting for it.
    const Record first =
        engine::Cleaner::runCommand(*passed.front(), place.get(), launcher, request.rules.cancel.get());
    records.push_back(first);
    for (size_t i = 1; i < passed.size(); ++i) {
        Record shared = engine::Cleaner::recordOf(*passed[i], first.outcome);
        shared.outcome.freedBytes = 0;
        shared.toolOutput = first.toolOutput;
        records.push_back(std::move(shared));
    }
    return records;
}

}  // namespace

Record cleanItem(const engine::Reclaimable& item, const CleanupRequest& request, const engine::ItemRemover& remove,
                 const engine::ChildLauncher& launcher) {
    if (item.method.isCommand()) return std::move(cleanCommands({&item}, request, launcher).front());
    if (quitting(request)) return notCleanedOnQuit(item);
    if (const auto holder = engine::Cleaner::holderOf(item, request.running))
        return engine::Cleaner::heldBy(item, holderName(*holder));
    return engine::Cleaner::recordOf(
        item, remove(item.listed(), request.hardDelete ? engine::RemovalMode::permanent : engine::RemovalMode::trash,
                     request.rules));
}

std::vector<Record> runCleaner(const std::vector<engine::Reclaimable>& items, const CleanupRequest& request,
                               const engine::ItemRemover& remove, const engine::ChildLauncher& launcher) {
    const std::vector<Unit> units = plan(items);
    std::vector<Record> results;
    results.reserve(units.size());
    std::mutex resultsLock;
    std::atomic<size_t> next{0};

    auto work = [&] {
        for (size_t index = next.fetch_add(1); index < units.size(); index = next.fetch_add(1)) {
            const Unit& unit = units[index];
            std::vector<Record> records =
                unit.items.front()->method.isCommand()
                    ? cleanCommands(unit.items, request, launcher)
                    : std::vector<Record>{cleanItem(*unit.items.front(), request, remove, launcher)};
            std::lock_guard lock(resultsLock);
            for (Record& record : records) results.push_back(std::move(record));
        }
    };

    // Mostly blocked on the disk or on a child: a thread per processor keeps
    // the machine busy without one thread per item.
    const size_t processors = std::max(2u, std::thread::hardware_concurrency());
    const size_t workers = std::min(units.size(), processors);
    const size_t helpers = workers > 0 ? workers - 1 : 0;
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

}  // namespace tolm::model
