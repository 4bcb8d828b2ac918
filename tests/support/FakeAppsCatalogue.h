#pragma once
// A fake backend for the Apps model and screen: a scan gives `listed`
// (counting the scans), the data footprint and the leftovers come from
// functions a test may replace, each background step waits at its gate when
// one is set, and moves go to the recording Trash. Header-only.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/AppsModel.h"
#include "model/RecordingTrash.h"
#include "support/Gate.h"

namespace tolm::test {

using AppEntry = model::AppsModel::AppEntry;

inline AppEntry appEntry(std::string path, std::string name, qint64 size,
                         std::optional<std::string> id = std::nullopt) {
    AppEntry e;
    e.path = std::move(path);
    e.name = std::move(name);
    e.size = size;
    e.bundleID = std::move(id);
    return e;
}

struct FakeAppsCatalogue {
    std::vector<AppEntry> listed;
    std::atomic<int> scans{0};
    model::AppsPlaces places;
    // 1,000 bytes per letter of the name.
    std::function<qint64(const AppEntry&)> footprint = [](const AppEntry& app) {
        return static_cast<qint64>(app.name.size() * 1000);
    };
    // One leftover of 10 bytes beside the application.
    std::function<std::vector<model::AppLeftover>(const AppEntry&)> leftovers = [](const AppEntry& app) {
        return std::vector<model::AppLeftover>{{app.path + ".data", 10, {}, {}}};
    };
    Gate* scanGate = nullptr;
    Gate* footprintGate = nullptr;
    Gate* leftoverGate = nullptr;
    model::test::RecordingTrash trash;

    model::AppsModel::Backend backend() {
        model::AppsModel::Backend b;
        b.places = [this] { return places; };
        b.scanApplications = [this](const model::AppsPlaces&, engine::CancelFlag&) {
            if (scanGate) scanGate->wait();
            ++scans;
            return listed;
        };
        b.dataFootprint = [this](const AppEntry& app, const model::AppsPlaces&, engine::CancelFlag&) {
            if (footprintGate) footprintGate->wait();
            return footprint(app);
        };
        b.findLeftovers = [this](const AppEntry& app, const model::AppsPlaces&, engine::CancelFlag&) {
            if (leftoverGate) leftoverGate->wait();
            return leftovers(app);
        };
        b.trash = trash.trash();
        b.removals = &trash.removals;
        return b;
    }

    // Moving `path` fails as a denied permission does.
    void refuse(const std::string& path) {
        trash.refuse[path] = QString::fromStdString("Couldn't move " + path + " to the Trash: Permission denied");
    }
};

}  // namespace tolm::test
