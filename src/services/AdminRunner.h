#pragma once
// Runs one shell command line with administrator rights behind polkit's own
// authorisation prompt: `pkexec /bin/sh -c LINE`, so the line runs exactly as
// composed. Every value a caller places into a line must go through
// shellQuote (ShellQuote.h). Each call prompts on its own; nothing is stored
// between calls.
//
// Thread: blocks the calling thread for the prompt and the command; call it
// off the main thread. A runner keeps no state besides its launcher, so one
// runner may serve several threads at once.
// Failure: never throws; every outcome is a short result text.

#include <memory>
#include <string>
#include <string_view>

#include "engine/common/CancelFlag.h"
#include "engine/reclaim/ChildProcess.h"

namespace tolm::services {

class AdminRunner {
public:
    static constexpr const char* kPkexec = "/usr/bin/pkexec";

    // The real launcher (posix_spawn of pkexec). Tests hand in a fake that
    // records or answers the request instead. Once stop is raised (a quit),
    // a prompt still open or a command still running is ended
    // (engine::ChildRequest::stop): the call answers kStoppedText then.
    AdminRunner();
    explicit AdminRunner(engine::ChildLauncher launcher, std::string pkexec = kPkexec,
                         std::shared_ptr<const engine::CancelFlag> stop = {});

    // For the Tune and Health commands:
    //   success, no output  -> "done"
    //   success, output     -> the output unchanged
    //   prompt dismissed or authorisation refused (exit 126 or 127) -> "cancelled"
    //   any other failure   -> "failed: exit N", then a line end and the output when there is any
    //   cannot start        -> "failed: " + the system's description
    //   ended on the stop flag -> kStoppedText
    std::string run(std::string_view line) const;

    // For the snapshot commands: as run, except that success without output
    // gives "" and a dismissed or refused prompt gives "cancelled or failed: "
    // followed by the output.
    std::string runAdmin(std::string_view line) const;

    // The request that runs line: pkexec /bin/sh -c LINE, stopping on the
    // runner's stop flag.
    engine::ChildRequest request(std::string_view line) const;

    static constexpr const char* kStoppedText = "stopped: Tolm is quitting";

private:
    enum class Wording { run, runAdmin };
    std::string execute(std::string_view line, Wording wording) const;

    engine::ChildLauncher m_launcher;
    std::string m_pkexec;
    std::shared_ptr<const engine::CancelFlag> m_stop;
};

// The fixed administrator lines of the Tune and Health screens. Chained steps
// use "&&" so that a failing step is not hidden behind a later success.
inline constexpr const char* kFreeMemoryLine = "/bin/sync && echo 3 > /proc/sys/vm/drop_caches";
inline constexpr const char* kFlushDNSLine = "/usr/bin/resolvectl flush-caches";

}  // namespace tolm::services
