#include "model/HeldCleanup.h"

#include <utility>

namespace tolm::model {

HeldCleanup holdCleanup(RemovalRegister* removals, std::vector<engine::Reclaimable> items) {
    HeldCleanup held;
    if (!removals) {
        held.going = std::move(items);
        return held;
    }
    std::vector<engine::ListedItem> listed;
    for (engine::Reclaimable& item : items) {
        if (std::optional<engine::RemovalOutcome> refusal = removals->alreadyBeingMoved(item.path)) {
            held.refused.push_back(engine::Cleaner::recordOf(item, std::move(*refusal)));
            continue;
        }
        listed.push_back(item.listed());
        held.going.push_back(std::move(item));
    }
    held.ticket = removals->hold(std::move(listed));
    return held;
}

void releaseCleanup(RemovalRegister* removals, RemovalRegister::Ticket ticket,
                    const std::vector<engine::Cleaner::Record>& records) {
    if (!removals) return;
    std::vector<RemovedItem> went;
    for (const engine::Cleaner::Record& record : records) {
        if (record.outcome.removed())
            went.push_back({record.item.listed(), record.outcome.typeTotals, record.ranTool()});
    }
    removals->release(ticket, std::move(went));
}

}  // namespace tolm::model
