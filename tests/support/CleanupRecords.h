#pragma once
// Clean-up records as a fake clean-up answers them, and as a test compares
// them.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/reclaim/Cleaner.h"
#include "support/RemovalOutcomes.h"

namespace tolm::test {

// The record of a folder that went (to the Trash or for good), giving back
// freedBytes.
inline engine::Cleaner::Record removedRecord(const engine::Reclaimable& item, std::int64_t freedBytes = 0) {
    engine::RemovalOutcome outcome = outcomeOf(item.path, engine::RemovalOutcome::Result::removed);
    outcome.freedBytes = freedBytes;
    return engine::Cleaner::recordOf(item, std::move(outcome));
}

// How a fake clean-up answers one item.
using CleanupAnswer = std::function<engine::Cleaner::Record(const engine::Reclaimable&)>;

// The folder went whole: it gives back its recorded size.
inline CleanupAnswer movedWhole() {
    return [](const engine::Reclaimable& item) { return removedRecord(item, item.size); };
}
// The removal failed with message.
inline CleanupAnswer failingWith(std::string message) {
    return [message = std::move(message)](const engine::Reclaimable& item) {
        return engine::Cleaner::failedWith(item, message);
    };
}
// The item's tool ran and said output; what it freed is measured later.
inline CleanupAnswer toolSaying(std::string output) {
    return [output = std::move(output)](const engine::Reclaimable& item) {
        return engine::Cleaner::toolRan(item, output);
    };
}

// What a record says, as one value to compare: "removed", "tool ran: OUTPUT",
// "held back: MESSAGE", "refused: MESSAGE" or "failed: MESSAGE".
inline std::string said(const engine::Cleaner::Record& record) {
    if (record.ranTool())
        return (record.outcome.removed() ? "tool ran: " : "tool ran, not removed: ") + *record.toolOutput;
    if (record.heldBack()) return "held back: " + record.outcome.message;
    switch (record.outcome.result) {
        case engine::RemovalOutcome::Result::removed: return "removed";
        case engine::RemovalOutcome::Result::refused: return "refused: " + record.outcome.message;
        case engine::RemovalOutcome::Result::failed: return "failed: " + record.outcome.message;
    }
    return {};
}

}  // namespace tolm::test
