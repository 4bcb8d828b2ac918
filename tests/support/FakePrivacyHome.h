#pragma once
// A fixture home for the Privacy model and screen: browser traces placed on
// disk with sizes the fake measure reports (so 300 MB of cache costs no
// disk), a process list the test sets, and a Trash that moves for real what
// it is handed (into the test's data folder) unless a path is set to fail,
// at once or when the test lets it go on, holding what it was handed in a
// register of removals meanwhile, as the application's removal path does.
// Main thread, but for the measure.
// Header-only.

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/removal/ProcessSnapshot.h"
#include "engine/removal/Trash.h"
#include "model/PrivacyModel.h"
#include "model/Removal.h"
#include "model/RemovalRegister.h"
#include "support/Gate.h"
#include "support/RemovalOutcomes.h"
#include "support/TempHome.h"

namespace tolm::test {

class FakePrivacyHome {
public:
    // One hand-over to the Trash, kept until finishTrash().
    struct HandedOver {
        std::vector<engine::ListedItem> items;
        std::vector<engine::Anchor> anchors;
        model::RemovalDone done;
        model::RemovalPrecheck precheck;
        model::RemovalRegister::Ticket ticket = 0;
    };

    FakePrivacyHome() : m_home(std::make_unique<QTemporaryDir>(QString::fromStdString(tempHome()) + "/home-XXXXXX")) {}

    std::string home() const { return m_home->path().toStdString(); }
    std::string at(const std::string& suffix) const { return home() + suffix; }
    bool exists(const std::string& suffix) const { return std::filesystem::exists(at(suffix)); }

    // A folder (suffix ends in '/') holding one small file, data_0, or a
    // small file at home + suffix, which the measure reports as `size` bytes.
    void place(std::string suffix, std::int64_t size) {
        const bool folder = suffix.ends_with('/');
        if (folder) suffix.pop_back();
        const std::filesystem::path path = at(suffix);
        std::filesystem::create_directories(folder ? path : path.parent_path());
        std::ofstream(folder ? path / "data_0" : path) << "x";
        sizes[path.string()] = size;
    }

    model::PrivacyModel::Backend backend() {
        model::PrivacyModel::Backend b;
        b.home = home();
        b.sizeOfItem = [this](const std::string& path, const engine::CancelFlag*) {
            measuring.wait();
            ++measured;
            const auto it = sizes.find(path);
            return it == sizes.end() ? std::int64_t{0} : it->second;
        };
        b.processSnapshot = [this] {
            // Each name as one process's comm, then the processes with open files.
            std::vector<engine::ProcessEntry> entries;
            for (const std::string& name : processes) entries.push_back({100 + int(entries.size()), name, ""});
            entries.insert(entries.end(), holders.begin(), holders.end());
            return engine::ProcessSnapshot(std::move(entries));
        };
        b.removals = &removals;
        b.trash = [this](std::vector<engine::ListedItem> items, std::vector<engine::Anchor> anchors,
                         model::RemovalDone done, model::RemovalPrecheck precheck) {
            const model::RemovalRegister::Ticket ticket = removals.claim(items).ticket;
            handedOver.push_back({std::move(items), std::move(anchors), std::move(done), std::move(precheck), ticket});
            if (!holdTrash) finishTrash();
        };
        return b;
    }

    // Does what the removal's thread would for every hand-over kept: the
    // precheck, then the move under the listing's anchors (or the failure
    // the test set), then done.
    void finishTrash() {
        std::vector<HandedOver> kept = std::move(handedOver);
        handedOver.clear();
        for (HandedOver& h : kept) {
            std::vector<engine::RemovalOutcome> outcomes;
            std::vector<model::RemovedItem> went;
            model::RemovalRules rules;
            rules.anchors = h.anchors;
            for (const engine::ListedItem& item : h.items) {
                if (h.precheck) {
                    if (std::optional<engine::RemovalOutcome> instead = h.precheck(item, nullptr)) {
                        outcomes.push_back(std::move(*instead));
                        continue;
                    }
                }
                handed.push_back(item.path);
                if (failing.contains(item.path)) {
                    outcomes.push_back(outcomeOf(item.path, engine::RemovalOutcome::Result::failed, failure));
                    continue;
                }
                outcomes.push_back(engine::removeItem(item, model::RemovalMode::trash, rules));
                if (outcomes.back().removed()) went.push_back({item});
            }
            removals.release(h.ticket, std::move(went));
            h.done(std::move(outcomes));
        }
    }

    std::map<std::string, std::int64_t> sizes;  // what the measure reports, by path
    std::vector<std::string> processes;         // running, by name
    std::vector<engine::ProcessEntry> holders;  // processes with files open
    std::set<std::string> failing;              // paths that fail to move
    std::string failure = "Permission denied";  // the message they fail with
    bool holdTrash = false;                     // keep hand-overs until finishTrash()
    model::RemovalRegister removals;            // what the hand-overs not finished hold
    std::vector<HandedOver> handedOver;         // kept, until finishTrash()
    std::vector<std::string> handed;            // what the Trash tried to move, in order
    std::atomic<int> measured{0};               // items measured
    Gate measuring{true};                       // the measure waits here while closed

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

}  // namespace tolm::test
