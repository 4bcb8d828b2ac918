#pragma once
// A BackgroundTrash for tests of the module models and their screens: it
// records every call (the items with their identities, and the anchors),
// and either answers at once or holds the call until the test answers it,
// so a test sees the busy state in between. Like the application's removal
// path it holds a call's items in a register of removals (`removals`, for
// the model's backend) until it answers. An item moves unless its path is in
// `refuse`, which gives the failure's message, or the call's precheck, run
// as the removal would right before the item goes, vetoes it. Main thread
// only.

#include <QString>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/removal/ListedItem.h"
#include "model/Removal.h"
#include "model/RemovalRegister.h"
#include "support/RemovalOutcomes.h"

namespace tolm::model::test {

struct RecordingTrash {
    struct Call {
        std::vector<engine::ListedItem> items;
        std::vector<engine::Anchor> anchors;
        RemovalDone done;
        RemovalPrecheck precheck;
        RemovalRegister::Ticket ticket = 0;
    };

    // Calls are held until answerNext() when set; answered at once otherwise.
    bool hold = false;
    // Paths that fail, with the message the outcome carries.
    std::map<std::string, QString> refuse;
    // Called for each path answered as moved (to take the file away, say).
    std::function<void(const std::string&)> onMove;

    std::vector<Call> calls;         // every call, in order (done left empty)
    std::deque<Call> held;           // calls not answered yet, oldest first
    std::vector<std::string> moved;  // paths answered as moved, in order
    RemovalRegister removals;        // what the calls not answered yet hold

    BackgroundTrash trash() {
        return [this](std::vector<engine::ListedItem> items, std::vector<engine::Anchor> anchors, RemovalDone done,
                      RemovalPrecheck precheck) {
            calls.push_back({items, anchors, {}, precheck});
            const RemovalRegister::Ticket ticket = removals.claim(items).ticket;
            Call call{std::move(items), std::move(anchors), std::move(done), std::move(precheck), ticket};
            if (hold) {
                held.push_back(std::move(call));
            } else {
                answer(std::move(call));
            }
        };
    }

    // Answers the oldest held call; false when none is held.
    bool answerNext() {
        if (held.empty()) return false;
        Call call = std::move(held.front());
        held.pop_front();
        answer(std::move(call));
        return true;
    }

    // The paths of every item handed over, in order.
    std::vector<std::string> askedPaths() const {
        std::vector<std::string> paths;
        for (const Call& call : calls) {
            for (const engine::ListedItem& item : call.items) paths.push_back(item.path);
        }
        return paths;
    }

private:
    void answer(Call call) {
        std::vector<engine::RemovalOutcome> outcomes;
        std::vector<RemovedItem> went;
        for (const engine::ListedItem& item : call.items) {
            const auto refused = refuse.find(item.path);
            if (refused != refuse.end()) {
                outcomes.push_back(tolm::test::outcomeOf(item.path, engine::RemovalOutcome::Result::failed,
                                                         refused->second.toStdString()));
                continue;
            }
            if (call.precheck) {
                if (std::optional<engine::RemovalOutcome> instead = call.precheck(item, nullptr)) {
                    outcomes.push_back(std::move(*instead));
                    continue;
                }
            }
            moved.push_back(item.path);
            went.push_back({item});
            if (onMove) onMove(item.path);
            outcomes.push_back(tolm::test::outcomeOf(item.path, engine::RemovalOutcome::Result::removed));
        }
        removals.release(call.ticket, std::move(went));
        call.done(std::move(outcomes));
    }
};

}  // namespace tolm::model::test
