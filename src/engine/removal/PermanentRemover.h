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
#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/common/FileID.h"
#include "engine/common/TypeTally.h"
#include "engine/removal/ResolvedItem.h"

namespace tolm::engine {

struct RemovalFailure {
    std::string path;  // the entry that stayed (raw bytes, absolute when the item was)
    int error = 0;     // errno value; EXDEV for an entry on another device
};

struct RemovalReport {
    bool removed = false;                  // the item itself is gone
    std::vector<RemovalFailure> failures;  // empty when removed
    // Allocated bytes given back to the volume: the blocks of each removed
    // file that was its last link, and of each removed folder. Counts what
    // left even when part of the item stayed.
    std::int64_t freedBytes = 0;
    // The files removed, by the survey's types: every name a file, a file's
    // blocks only with its last link (a file linked from elsewhere stays,
    // and stays counted there), as freedBytes counts them. A file given as
    // the item is typed by the last name of its shown path.
    LocalTypeTallies types;

    // One line for the user: the first failure's path and the system's reason.
    std::string description() const;
};

struct RemovalOptions {
    // Folders kept open at once while descending; deeper levels are closed and
    // reopened through ".." (checked by device and inode) on the way back up.
    int maxOpenFolders = 128;
    // Folders never removed wherever they lie inside the item (the home
    // folder, the folders holding it, the scan roots): one met is left whole
    // and reported (EPERM), and so are the folders holding it.
    std::vector<FileID> keep{};
    // Once raised, the removal stops before its next entry: what is left
    // stays, and the item's own path is reported with ECANCELED.
    const CancelFlag* cancel = nullptr;
};

// Removes the resolved item and everything below it, relative to its opened
// parent. The item must still be the one resolved (ESTALE otherwise). Checks
// nothing else: the rules every removal obeys are SafeRemoval.h's, which
// calls this.
RemovalReport removeResolved(const ResolvedItem& item, const RemovalOptions& options = {});

// Removes the entry name of the open folder folderFd and everything below
// it; shownPath names it in failures. With expected, the entry must still be
// that file (device and inode). For the entries of a folder the caller owns
// and has opened itself (the Trash's files/).
RemovalReport removeEntryAt(int folderFd, const std::string& name, const std::string& shownPath,
                            const RemovalOptions& options = {}, const struct stat* expected = nullptr);

// The system's description of an errno value ("No such file or directory").
std::string systemErrorText(int error);

}  // namespace tolm::engine
