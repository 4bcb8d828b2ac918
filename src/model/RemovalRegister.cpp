#include "model/RemovalRegister.h"

#include <cerrno>

#include "engine/PathText.h"

namespace tolm::model {
namespace {

// "/" in any spelling: only it holds "/".
bool isRoot(const std::string& path) { return engine::isAtOrInside("/", path); }

// One path is busy for the other: the same item, or one inside the other.
// "/" is never either.
bool overlaps(const std::string& path, const std::string& held) {
    if (isRoot(path) || isRoot(held)) return false;
    return engine::isAtOrInside(path, held) || engine::isAtOrInside(held, path);
}

}  // namespace

RemovalRegister::RemovalRegister(QObject* parent) : QObject(parent) {}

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
            if (overlaps(path, item.path)) return true;
        }
    }
    return false;
}

std::optional<engine::RemovalOutcome> RemovalRegister::alreadyBeingMoved(const std::string& path) const {
    if (!isBeingRemoved(path)) return std::nullopt;
    engine::RemovalOutcome outcome;
    outcome.path = path;
    outcome.result = engine::RemovalOutcome::Result::refused;
    outcome.error = EALREADY;
    outcome.message = path + " is already being moved.";
    return outcome;
}

}  // namespace tolm::model
