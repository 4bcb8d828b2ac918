#pragma once
// Permanent deletion of a file or a whole folder, working relative to open
// folder descriptors so that the path the user saw is the only thing removed:
// a symbolic link is removed as a link and never followed (at the item or at
// any level below it), and a folder on another device (a mount point inside
// the tree) is neither entered nor removed. Deep trees are walked with an
// explicit stack and a bounded number of open descriptors.
//
// Thread: any; blocking file-system work; keeps no state between calls.
// Failure: never throws; every entry that could not be removed is listed.

#include <string>
#include <vector>

namespace tolm::engine {

struct RemovalFailure {
    std::string path;  // the entry that stayed (raw bytes, absolute when the item was)
    int error = 0;     // errno value; EXDEV for an entry on another device
};

struct RemovalReport {
    bool removed = false;                  // the item itself is gone
    std::vector<RemovalFailure> failures;  // empty when removed

    // One line for the user: the first failure's path and the system's reason.
    std::string description() const;
};

struct RemovalOptions {
    // Folders kept open at once while descending; deeper levels are closed and
    // reopened through ".." (checked by device and inode) on the way back up.
    int maxOpenFolders = 128;
    // Folders refused as the item itself, beside "/" and the home folder (the
    // caller's scan roots); compared by identity, see RemovalGuard.h.
    std::vector<std::string> keptFolders;
};

// Removes path and everything below it. Refuses an empty or relative path
// (EINVAL), and (EPERM) a path ending in "." or "..", "/", the home folder, a
// folder holding it and options.keptFolders, however spelled (RemovalGuard.h).
RemovalReport removePermanently(const std::string& path, const RemovalOptions& options = {});

// The system's description of an errno value ("No such file or directory").
std::string systemErrorText(int error);

}  // namespace tolm::engine
