#pragma once
// The programs running at one moment: one pass over /proc, reading each
// process's comm (the kernel keeps its first 15 bytes), the base name of the
// file its exe link points to (readable for the user's own processes) and,
// for the user's own processes (same owner as this one), where each of its
// open file descriptors leads (the fd links) and the folder it works in (the
// cwd link). This process's own open files and working folder are left out:
// Tolm reading a folder (a survey walking it) holds nothing.
// Screens and the Cleaner ask it whether a program runs and whether one
// holds a folder: has a file open inside it, or works inside it;
// a program matches a name when its comm or its executable's base name
// equals that name, ASCII letters compared case-insensitively ("code"
// matches "Code", not "codec").
//
// Cost: one snapshot per check (a clean-up, a screen's look), never per
// file: the fd links and the mount table are read once here, and looked up
// by where they lie afterwards.
//
// Thread: take() blocks while it reads /proc; a snapshot is a plain value.
// Failure: processes that vanish or cannot be read are passed over, and so
// are fd folders and links that cannot be read; an unreadable /proc gives an
// empty snapshot.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/removal/MountTable.h"

namespace tolm::engine {

struct ProcessEntry {
    int pid = 0;
    std::string comm;     // "" when unreadable
    std::string exeName;  // base name of exe, " (deleted)" dropped; "" when unreadable
    // Absolute paths the process has open, as its fd links read, " (deleted)"
    // dropped; sockets, pipes and other non-paths left out. Only for the
    // user's own processes.
    std::vector<std::string> openFiles = {};
    // The folder it works in, as its cwd link reads, " (deleted)" dropped;
    // "" when unread. Only for the user's own processes.
    std::string workingFolder = {};
};

class ProcessSnapshot {
public:
    ProcessSnapshot() = default;
    // Reads this process's mount table when some process holds a path.
    explicit ProcessSnapshot(std::vector<ProcessEntry> processes);

    // Reads every numeric entry of procRoot (tests pass a fake tree); without
    // one, of processRoot().
    static ProcessSnapshot take();
    static ProcessSnapshot take(const std::string& procRoot);

    const std::vector<ProcessEntry>& processes() const { return m_processes; }

    // Some process's comm or executable base name equals name (ASCII
    // case-insensitive, whole name). An empty name never runs.
    bool isRunning(std::string_view name) const;

    // The first process (in /proc's order) with a file open at path or
    // inside it, or working there; null when none. Compared where each lies
    // on disk (the mount table's DiskPlace), by whole components ("/a/b"
    // holds "/a/b/c", not "/a/bc" nor "/a/b-old/c"): a program that holds a
    // folder through another mount of it (a home that is a bind mount of
    // /data/u, a file opened as /data/u/...) holds it under either
    // spelling. The kernel names open files and working folders by their
    // real paths: when path as written finds none, its real path (realpath,
    // links resolved) is tried too, which reads the file system only when
    // some process has a path at all. Without a readable mount table, paths
    // compare as text. A binary search, then the places that begin with
    // path's.
    const ProcessEntry* holdingOpen(const std::string& path) const;

    // Distinct non-empty names in /proc's order (per process: comm, then the
    // executable's base name when it differs).
    std::vector<std::string> names() const;

private:
    // Where a path a process holds (an open file, its working folder) lies.
    struct HeldPlace {
        DiskPlace where;
        std::size_t process;  // index into m_processes
    };
    // Where path lies: by the mount table, else (no table) as written.
    DiskPlace placeOf(const std::string& path) const;
    const ProcessEntry* holdingAt(const DiskPlace& folder) const;

    std::vector<ProcessEntry> m_processes;
    MountPlaces m_mounts;              // read only when some process holds a path
    std::vector<HeldPlace> m_byPlace;  // sorted by device, then place
};

// Where take() looks by default: "/proc". A test process points it at a tree
// of its own once, before any thread starts, so that no test depends on the
// programs running on the machine.
const std::string& processRoot();
void setProcessRoot(std::string root);

// a equals b with ASCII letters compared case-insensitively.
bool sameProgramName(std::string_view a, std::string_view b);

// The name a process is shown by: its comm, else its executable's base
// name, else "process PID".
std::string programName(const ProcessEntry& process);

}  // namespace tolm::engine
