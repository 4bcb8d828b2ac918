#pragma once
// The one register of what is being removed: every removal under way, from
// any screen or clean-up, with the items it was given (path and identity as
// listed). A removal holds its items here for as long as it runs; every
// screen asks here whether a path is busy, and a second removal of what one
// under way holds is answered here, before anything is touched. The
// application model owns the instance it hands to every screen and clean-up.
//
// Busy: an item held and what lies inside it. A folder that holds a busy
// item is not busy: its figures stand, but a removal of it is refused (it
// would take the item along). "/" is never busy and a held "/" makes
// nothing busy nor refused: the rules refuse it. Each item is held with how
// it goes (to the Trash or for good), so what a screen says of it is true.
//
// Thread: the main thread only. Change notices: changed() whenever items
// are held or released; removed(items) first when a removal that ends
// removed some.

#include <QObject>
#include <QtGlobal>

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/removal/ListedItem.h"
#include "engine/removal/SafeRemoval.h"
#include "model/RemovedItem.h"

namespace tolm::model {

class RemovalRegister final : public QObject {
    Q_OBJECT
public:
    using Ticket = quint64;

    explicit RemovalRegister(QObject* parent = nullptr);

    // A removal's items entered here: answered, one per item in the order
    // given, is the refusal of an item a removal under way stands in the way
    // of (none for the others); the others are held under ticket.
    struct Claim {
        Ticket ticket = 0;
        std::vector<std::optional<engine::RemovalOutcome>> answered;
    };
    // Answers what a removal under way stands in the way of (refusal), holds
    // the rest until release(ticket), each going as mode says.
    Claim claim(const std::vector<engine::ListedItem>& items, engine::RemovalMode mode = engine::RemovalMode::trash);
    // The same with a mode per item, in the order given (a clean-up: a cache
    // its own tool cleans goes for good whatever the clean-up's mode).
    Claim claim(const std::vector<engine::ListedItem>& items, const std::vector<engine::RemovalMode>& modes);
    // The removal with ticket is over: removed(went) when it removed any of
    // its items (went: those, as listed), then its items are let go.
    void release(Ticket ticket, std::vector<RemovedItem> went = {});

    // Whether a removal under way holds path or a folder holding it.
    bool isBeingRemoved(const std::string& path) const { return removalOf(path).has_value(); }
    // How a removal under way takes path (or the folder holding it that it
    // holds): for good when any that holds it deletes for good; none when
    // path is not busy.
    std::optional<engine::RemovalMode> removalOf(const std::string& path) const;
    // The answer to a removal of path while one under way stands in its way,
    // refused (EALREADY): "PATH is already being moved." when path is busy
    // ("… being deleted." when it goes for good); "PATH holds NAME, which is
    // being moved." (or "deleted") when it holds a busy item (NAME: that
    // item's own name). None when path is free to go.
    std::optional<engine::RemovalOutcome> refusal(const std::string& path) const;
    bool empty() const { return m_held.empty(); }

signals:
    void changed();
    // What a removal that ended removed, as it was listed.
    void removed(const std::vector<tolm::model::RemovedItem>& went);

private:
    struct Held {
        engine::ListedItem item;
        engine::RemovalMode mode = engine::RemovalMode::trash;
    };

    // Holds held under a new ticket (changed() unless there is nothing),
    // unasked: only claim() asks first.
    Ticket keep(std::vector<Held> held);

    std::map<Ticket, std::vector<Held>> m_held;
    Ticket m_next = 0;
};

// The items a claim let through (none answered), in the order given; items
// are the ones claimed, or what stands for each (a clean-up's items).
template <class Item>
std::vector<Item> heldOf(std::vector<Item> items, const RemovalRegister::Claim& claim) {
    std::vector<Item> held;
    for (std::size_t i = 0; i < items.size() && i < claim.answered.size(); ++i) {
        if (!claim.answered[i]) held.push_back(std::move(items[i]));
    }
    return held;
}

// The outcomes of a removal in the order its items were given: an item the
// register answered (Claim::answered) has its answer in its place, and the
// held items' own outcomes (ran) fill the other places in the order they
// come (any beyond those places follow at the end).
template <class Outcome>
std::vector<Outcome> inPlaceOfAnswers(std::vector<std::optional<Outcome>> answered, std::vector<Outcome> ran) {
    std::vector<Outcome> all;
    all.reserve(answered.size());
    auto next = ran.begin();
    for (std::optional<Outcome>& answer : answered) {
        if (answer) {
            all.push_back(std::move(*answer));
        } else if (next != ran.end()) {
            all.push_back(std::move(*next++));
        }
    }
    all.insert(all.end(), std::make_move_iterator(next), std::make_move_iterator(ran.end()));
    return all;
}

}  // namespace tolm::model
