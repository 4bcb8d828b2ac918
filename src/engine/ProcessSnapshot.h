#pragma once
// The programs running at one moment: one pass over /proc, reading each
// process's comm (the kernel keeps its first 15 bytes) and the base name of
// the file its exe link points to (readable for the user's own processes).
// Screens and the Cleaner ask it whether a program runs; a program matches a
// name when its comm or its executable's base name equals that name, ASCII
// letters compared case-insensitively ("code" matches "Code", not "codec").
//
// Thread: take() blocks while it reads /proc; a snapshot is a plain value.
// Failure: processes that vanish or cannot be read are passed over; an
// unreadable /proc gives an empty snapshot.

#include <string>
#include <string_view>
#include <vector>

namespace tolm::engine {

struct ProcessEntry {
    int pid = 0;
    std::string comm;     // "" when unreadable
    std::string exeName;  // base name of exe, " (deleted)" dropped; "" when unreadable
};

class ProcessSnapshot {
public:
    ProcessSnapshot() = default;
    explicit ProcessSnapshot(std::vector<ProcessEntry> processes) : m_processes(std::move(processes)) {}

    // Reads every numeric entry of procRoot (tests pass a fake tree); without
    // one, of processRoot().
    static ProcessSnapshot take();
    static ProcessSnapshot take(const std::string& procRoot);

    const std::vector<ProcessEntry>& processes() const { return m_processes; }

    // Some process's comm or executable base name equals name (ASCII
    // case-insensitive, whole name). An empty name never runs.
    bool isRunning(std::string_view name) const;

    // Distinct non-empty names in /proc's order (per process: comm, then the
    // executable's base name when it differs).
    std::vector<std::string> names() const;

private:
    std::vector<ProcessEntry> m_processes;
};

// Where take() looks by default: "/proc". A test process points it at a tree
// of its own once, before any thread starts, so that no test depends on the
// programs running on the machine.
const std::string& processRoot();
void setProcessRoot(std::string root);

// a equals b with ASCII letters compared case-insensitively.
bool sameProgramName(std::string_view a, std::string_view b);

}  // namespace tolm::engine
