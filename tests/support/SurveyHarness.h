/*
 * Runs a scan to completion before returning, collecting each update the stream delivers into a
 * vector guarded by a mutex. SurveyRun then picks updates out by variant alternative, and child()
 * walks a slash-separated path down the tree that Finished carries. The stream's termination
 * handler raises the cancel flag handed to runScan.
 */
#pragma once
// Runs a survey synchronously and keeps every message it sent, for the
// engine's tests.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/survey/ScanEngine.h"
#include "engine/survey/UpdateStream.h"

namespace tolm::engine::testing {

struct SurveyRun {
    std::vector<ScanUpdate> updates;

    template <typename T>
    std::vector<const T*> all() const {
        std::vector<const T*> found;
        for (const ScanUpdate& u : updates) {
            if (auto* p = std::get_if<T>(&u.value)) found.push_back(p);
        }
        return found;
    }
    // Throws std::out_of_range through at(0) when no Finished update was sent; with several, the
    // first wins.
    const ScanUpdate::Finished& finished() const { return *all<ScanUpdate::Finished>().at(0); }
    const ScanInsights& insights() const { return all<ScanUpdate::Insights>().at(0)->insights; }
    const ScanStats& stats() const { return finished().stats; }
    const std::shared_ptr<FSNode>& root() const { return finished().root; }
};

inline SurveyRun survey(const std::vector<std::string>& roots, std::int64_t workers = 4) {
    SurveyRun run;
    std::mutex lock;
    UpdateStream stream([&](ScanUpdate&& update) {
        std::lock_guard guard(lock);
        run.updates.push_back(std::move(update));
    });
    CancelFlag cancel;
    stream.setOnTermination([&cancel] { cancel.raise(); });
    ScanEngine::runScan(stream, roots, cancel, workers);
    return run;
}

// The node at `relative` ("a/b") below `node`, or nullptr.
inline std::shared_ptr<FSNode> child(const std::shared_ptr<FSNode>& node, std::string_view relative) {
    std::shared_ptr<FSNode> current = node;
    while (current && !relative.empty()) {
        const auto slash = relative.find('/');
        const std::string_view name = relative.substr(0, slash);
        std::shared_ptr<FSNode> next;
        for (const auto& c : current->children) {
            // No break, so with duplicate names the last matching child is kept.
            if (c->name == name) next = c;
        }
        current = next;
        // For "a/b": the first pass matches a and leaves b; the second matches b and leaves it
        // empty, ending the loop.
        relative = slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
    }
    return current;
}

}  // namespace tolm::engine::testing
