#include "model/RemovalRegister.h"

#include <cerrno>

#include "engine/common/PathText.h"

namespace tolm::model {
namespace {

// "/" in any spelling: only it holds "/".
bool isRoot(const std::string& path) { return engine::isAtOrInside("/", path); }

// path is busy for a removal holding held: the same item, or inside it.
// "/" is never either.
bool busyFor(const std::string& path, const std::string& held) {
    if (isRoot(path) || isRoot(held)) return false;
    return engine::isAtOrInside(path, held);
}

// What a removal under way is doing to an item, as its refusal says it.
const char* beingDone(engine::RemovalMode mode) {
    return mode == engine::RemovalMode::permanent ? "being deleted." : "being moved.";
}

engine::RemovalOutcome refused(const std::string& path, std::string message) {
    engine::RemovalOutcome outcome;
    outcome.path = path;
    outcome.result = engine::RemovalOutcome::Result::refused;
    outcome.error = EALREADY;
    outcome.message = std::move(message);
    return outcome;
}

}  // namespace

RemovalRegister::RemovalRegister(QObject* parent) : QObject(parent) {}

RemovalRegister::Claim RemovalRegister::claim(const std::vector<engine::ListedItem>& items, engine::RemovalMode mode) {
    return claim(items, std::vector<engine::RemovalMode>(items.size(), mode));
}

RemovalRegister::Claim RemovalRegister::claim(const std::vector<engine::ListedItem>& items,
                                              const std::vector<engine::RemovalMode>& modes) {
    Claim claim;
    claim.answered.reserve(items.size());
    std::vector<Held> going;
    for (std::size_t i = 0; i < items.size(); ++i) {
        claim.answered.push_back(refusal(items[i].path));
        if (!claim.answered.back())
            going.push_back({items[i], i < modes.size() ? modes[i] : engine::RemovalMode::trash});
    }
    claim.ticket = keep(std::move(going));
    return claim;
}

RemovalRegister::Ticket RemovalRegister::keep(std::vector<Held> held) {
    const Ticket ticket = ++m_next;
    if (held.empty()) return ticket;
    m_held.emplace(ticket, std::move(held));
    emit changed();
    return ticket;
}

void RemovalRegister::release(Ticket ticket, std::vector<RemovedItem> went) {
    // What went leaves the listings before anyone sees its item free.
    if (!went.empty()) emit removed(went);
    if (m_held.erase(ticket) != 0) emit changed();
}

std::optional<engine::RemovalMode> RemovalRegister::removalOf(const std::string& path) const {
    std::optional<engine::RemovalMode> mode;
    for (const auto& [ticket, items] : m_held) {
        for (const Held& held : items) {
            if (!busyFor(path, held.item.path)) continue;
            // Deleting is what the user must hear of: nothing comes back.
            if (held.mode == engine::RemovalMode::permanent) return held.mode;
            mode = held.mode;
        }
    }
    return mode;
}

std::optional<engine::RemovalOutcome> RemovalRegister::refusal(const std::string& path) const {
    if (const auto mode = removalOf(path)) return refused(path, path + " is already " + beingDone(*mode));
    if (isRoot(path)) return std::nullopt;
    for (const auto& [ticket, items] : m_held) {
        for (const Held& held : items) {
            if (!isRoot(held.item.path) && engine::isStrictlyInside(held.item.path, path))
                return refused(path, path + " holds " + std::string(engine::lastComponent(held.item.path)) +
                                         ", which is " + beingDone(held.mode));
        }
    }
    return std::nullopt;
}

}  // namespace tolm::model
