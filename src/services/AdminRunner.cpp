#include "services/AdminRunner.h"

#include <string>
#include <utility>

namespace tolm::services {
namespace {

// pkexec's own exit statuses: 126 when the user dismissed the prompt, 127
// when authorisation was refused or could not be obtained.
bool promptRefused(const engine::ChildOutcome& outcome) {
    return !outcome.signaled && (outcome.exitStatus == 126 || outcome.exitStatus == 127);
}

std::string failedText(const engine::ChildOutcome& outcome, const std::string& output) {
    std::string text = outcome.signaled ? "failed: signal " : "failed: exit ";
    text += std::to_string(outcome.exitStatus);
    if (!output.empty()) {
        text += '\n';
        text += output;
    }
    return text;
}

}  // namespace

AdminRunner::AdminRunner() : AdminRunner(engine::runChild) {}

AdminRunner::AdminRunner(engine::ChildLauncher launcher, std::string pkexec,
                         std::shared_ptr<const engine::CancelFlag> stop)
    : m_launcher(std::move(launcher)), m_pkexec(std::move(pkexec)), m_stop(std::move(stop)) {}

engine::ChildRequest AdminRunner::request(std::string_view line) const {
    engine::ChildRequest request;
    request.tool = m_pkexec;
    request.args = {"/bin/sh", "-c", std::string(line)};
    request.stop = m_stop.get();
    return request;
}

std::string AdminRunner::execute(std::string_view line, Wording wording) const {
    // An argument cannot carry a NUL byte: the line would be cut short and
    // run as something other than what was composed.
    if (line.find('\0') != std::string_view::npos) return "failed: the command line holds a NUL byte";

    const engine::ChildOutcome outcome = m_launcher(request(line));
    if (!outcome.started) return "failed: " + outcome.startError;
    if (outcome.stopped) return kStoppedText;
    const std::string output = engine::outputText(outcome.output);

    if (!outcome.signaled && outcome.exitStatus == 0) {
        if (output.empty()) return wording == Wording::run ? "done" : "";
        return output;
    }
    if (promptRefused(outcome)) {
        return wording == Wording::run ? std::string("cancelled") : "cancelled or failed: " + output;
    }
    return failedText(outcome, output);
}

std::string AdminRunner::run(std::string_view line) const { return execute(line, Wording::run); }

std::string AdminRunner::runAdmin(std::string_view line) const { return execute(line, Wording::runAdmin); }

}  // namespace tolm::services
