#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reclaim/ChildProcess.h"
#include "services/AdminRunner.h"
#include "services/LocalSnapshot.h"

namespace tolm::test {

// A listed snapshot: its number, whether it may be removed, whether an
// update made it, and its age in days (none when daysAgo is negative).
inline services::LocalSnapshot snapshot(const char* number, bool purgeable, bool osUpdate = false, int daysAgo = -1) {
    services::LocalSnapshot s;
    s.name = number;
    s.purgeable = purgeable;
    s.isOSUpdate = osUpdate;
    if (daysAgo >= 0) s.date = std::chrono::system_clock::now() - std::chrono::hours(24 * daysAgo);
    return s;
}

// Records every administrator line and answers with a fixed outcome, after
// calling beforeAnswer (when set) on the thread that runs the line.
struct FakeAdmin {
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    int exit = 0;
    std::string output;
    std::function<void()> beforeAnswer;

    std::shared_ptr<const services::AdminRunner> runner() const {
        return std::make_shared<const services::AdminRunner>(
            [record = lines, status = exit, text = output, wait = beforeAnswer](const engine::ChildRequest& request) {
                if (wait) wait();
                record->push_back(request.args.back());
                engine::ChildOutcome outcome;
                outcome.started = true;
                outcome.exitStatus = status;
                outcome.output = text;
                return outcome;
            },
            "/usr/bin/pkexec");
    }
};

}  // namespace tolm::test
