#pragma once
// The one register of what is being removed: every removal under way, from
// any screen or clean-up, with the items it was given (path and identity as
// listed). A removal holds its items here for as long as it runs; every
// screen asks here whether a path is busy, and a second removal of what one
// under way holds is answered here, before anything is touched. The
// application model owns the instance it hands to every screen and clean-up.
//
// Busy: an item held, what lies inside it, and every folder that holds it
// (its size is about to change, and removing it would take the item along).
// "/" is never busy and a held "/" makes nothing busy: the rules refuse it.
//
// Thread: the main thread only. Change notices: changed() whenever items
// are held or released; removed(items) first when a removal that ends
// removed some.

#include <QObject>
#include <QtGlobal>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ListedItem.h"
#include "engine/SafeRemoval.h"
#include "model/RemovedItem.h"

namespace tolm::model {

class RemovalRegister final : public QObject {
    Q_OBJECT
public:
    using Ticket = quint64;

    explicit RemovalRegister(QObject* parent = nullptr);

    // Holds items until release(ticket). Hold only what alreadyBeingMoved
    // let through.
    Ticket hold(std::vector<engine::ListedItem> items);
    // The removal with ticket is over: removed(went) when it removed any of
    // its items (went: those, as listed), then its items are let go.
    void release(Ticket ticket, std::vector<RemovedItem> went = {});

    // Whether a removal under way holds path, lies inside it, or holds a
    // folder that holds it.
    bool isBeingRemoved(const std::string& path) const;
    // The answer to a removal of path while one under way holds it or what
    // lies inside it: refused, "PATH is already being moved."; none when
    // path is free to go.
    std::optional<engine::RemovalOutcome> alreadyBeingMoved(const std::string& path) const;
    bool empty() const { return m_held.empty(); }

signals:
    void changed();
    // What a removal that ended removed, as it was listed.
    void removed(const std::vector<tolm::model::RemovedItem>& went);

private:
    std::map<Ticket, std::vector<engine::ListedItem>> m_held;
    Ticket m_next = 0;
};

}  // namespace tolm::model
