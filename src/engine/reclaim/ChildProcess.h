#pragma once
// Runs a tool as a child process: argv only (never a shell line unless the
// job itself is a shell line handed to /bin/sh as an argument), one pipe that
// carries both standard output and standard error, read to its end while the
// child runs, and only then waited for.
//
// Thread: any; each call owns its pipe and its child. The call blocks until
// the child has exited, or, once the request's stop flag is raised, until it
// has been ended.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/common/CancelFlag.h"

namespace tolm::engine {

struct ChildRequest {
    std::string tool;               // absolute path of the executable; no PATH search
    std::vector<std::string> args;  // argv[1..], each passed as one argument
    std::string workingDirectory;   // empty: the caller's own
    // The child's environment is the caller's, minus these names, plus these
    // assignments (an assignment replaces an inherited value of the same name).
    std::vector<std::string> unsetEnvironment;
    std::vector<std::pair<std::string, std::string>> setEnvironment;
    // One of the caller's descriptors the child gets as descriptor number
    // `as` (above 2), whatever its close-on-exec flag: a folder opened here
    // that the child reaches as /proc/self/fd/AS. from -1: none.
    struct PassedDescriptor {
        int from = -1;
        int as = -1;
    } passed = {};
    // Once raised (the application quitting), the child is asked to end
    // (SIGTERM), and killed when it has not after kStopGrace; the call then
    // returns without reading the rest of the output. Null: the child runs
    // to its end. Looked at every kStopLook while the child runs.
    const CancelFlag* stop = nullptr;
};

inline constexpr std::chrono::milliseconds kStopLook{50};
inline constexpr std::chrono::milliseconds kStopGrace{300};

struct ChildOutcome {
    bool started = false;    // false: the tool could not be started (startError says why)
    std::string startError;  // the system's description of the start error
    int exitStatus = 0;      // the exit status; for a child ended by a signal, the signal number
    bool signaled = false;   // the child was ended by a signal
    std::string output;      // every byte written to standard output and standard error
    // Ended on the request's stop flag: output holds what came before. A
    // child that could not be signalled any more (one that now runs as
    // another user) is left to finish on its own, unwaited; exitStatus is
    // then 0 and signaled false.
    bool stopped = false;
};

// Starts the tool, reads its output to the end, waits for it. Never throws for
// a failed start: the outcome says so. The child's standard input is /dev/null
// and it inherits no descriptor beyond the three standard ones and the one
// the request passes. A raised stop flag ends it early (ChildRequest::stop).
ChildOutcome runChild(const ChildRequest& request);

// How callers that must be testable without real tools start children
// (the administrator runners, the Cleaner's fakes). runChild is the default.
using ChildLauncher = std::function<ChildOutcome(const ChildRequest&)>;

// The output as text: the bytes unchanged when they are well-formed UTF-8,
// otherwise an empty text (a tool's garbled output is not shown at all).
std::string outputText(std::string_view bytes);

// True when bytes are well-formed UTF-8 (no overlongs, no surrogates, <= U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace tolm::engine
