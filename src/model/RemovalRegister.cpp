#include "model/RemovalRegister.h"

#include <cerrno>

#include "engine/PathText.h"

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

RemovalRegister::Claim RemovalRegister::claim(const std::vector<engine::ListedItem>& items) {
    Claim claim;
    claim.answered.reserve(items.size());
    std::vector<engine::ListedItem> going;
    for (const engine::ListedItem& item : items) {
        claim.answered.push_back(refusal(item.path));
        if (!claim.answered.back()) going.push_back(item);
    }
    claim.ticket = hold(std::move(going));
    return claim;
}

RemovalRegister::Ticket RemovalRegister::hold(std::vector<engine::ListedItem> items) {
    const Ticket ticket = ++m_next;
    if (items.empty()) return ticket;
    m_held.emplace(ticket, std::move(items));
    emit changed();
    return ticket;
}

void RemovalRegister::release(Ticket ticket, std::vector<RemovedItem> went) {
    // What went leaves the listings before anyone sees its item free.
    if (!went.empty()) emit removed(went);
    if (m_held.erase(ticket) != 0) emit changed();
}

bool RemovalRegister::isBeingRemoved(const std::string& path) const {
    for (const auto& [ticket, items] : m_held) {
        for (const engine::ListedItem& item : items) {
            if (busyFor(path, item.path)) return true;
        }
    }
    return false;
}

std::optional<engine::RemovalOutcome> RemovalRegister::refusal(const std::string& path) const {
    if (isBeingRemoved(path)) return refused(path, path + " is already being moved.");
    if (isRoot(path)) return std::nullopt;
    for (const auto& [ticket, items] : m_held) {
        for (const engine::ListedItem& item : items) {
            if (!isRoot(item.path) && engine::isStrictlyInside(item.path, path))
                return refused(
                    path, path + " holds " + std::string(engine::lastComponent(item.path)) + ", which is being moved.");
        }
    }
    return std::nullopt;
}

}  // namespace tolm::model
