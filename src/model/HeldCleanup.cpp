/*
 * Brackets a clean-up run with the removal register. holdCleanup claims every item with a removal
 * mode, turns the items the register refused into records and keeps the rest as going. After the
 * run, releaseCleanup reports what was removed under the same ticket and merges the refusal
 * records back among the run's own. The two calls are paired through the ticket.
 */
#include "model/HeldCleanup.h"

#include <cstddef>
#include <utility>

namespace tolm::model {

HeldCleanup holdCleanup(RemovalRegister* removals, std::vector<engine::Reclaimable> items, bool hardDelete) {
    HeldCleanup held;
    // With no register, nothing is claimed: each item still gets one empty answer slot so the
    // later merge lines up, and the ticket stays 0.
    if (!removals) {
        held.answered.resize(items.size());
        held.going = std::move(items);
        return held;
    }
    std::vector<engine::ListedItem> listed;
    std::vector<engine::RemovalMode> modes;
    listed.reserve(items.size());
    modes.reserve(items.size());
    for (const engine::Reclaimable& item : items) {
        listed.push_back(item.listed());
        // A cache's own tool deletes what it cleans: nothing of it reaches the Trash.
        const bool forGood = hardDelete || item.method.isCommand();
        modes.push_back(forGood ? engine::RemovalMode::permanent : engine::RemovalMode::trash);
    }
    // The loop below reads claim.answered at every item index, so the claim must hold one entry
    // per item listed, in the same order.
    RemovalRegister::Claim claim = removals->claim(listed, modes);
    held.answered.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        held.answered.push_back(
            claim.answered[i] ? std::optional(engine::Cleaner::recordOf(items[i], *claim.answered[i])) : std::nullopt);
    }
    held.going = heldOf(std::move(items), claim);
    held.ticket = claim.ticket;
    return held;
}

std::vector<engine::Cleaner::Record> releaseCleanup(RemovalRegister* removals, RemovalRegister::Ticket ticket,
                                                    std::vector<std::optional<engine::Cleaner::Record>> answered,
                                                    std::vector<engine::Cleaner::Record> ran) {
    if (removals) {
        std::vector<RemovedItem> went;
        for (const engine::Cleaner::Record& record : ran) {
            // Only records whose outcome was removal are reported. Freed bytes are passed on only
            // when the item's own tool ran; otherwise 0 is passed.
            if (record.outcome.removed())
                went.push_back({record.item.listed(), record.outcome.typeTotals, record.ranTool(),
                                record.ranTool() ? record.outcome.freedBytes : 0});
        }
        removals->release(ticket, std::move(went));
    }
    return inPlaceOfAnswers(std::move(answered), std::move(ran));
}

}  // namespace tolm::model
