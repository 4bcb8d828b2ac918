#pragma once
// An item a removal is about to act on, resolved once: its parent folder is
// held open and the item's own identity read relative to it. Every check and
// the removal itself then work relative to that descriptor, so a folder on
// the path swapped for a link after the check changes nothing: the removal
// acts on exactly what was checked.
//
// The walk starts at the longest anchor that holds the path by its text (the
// home folder, a scan root, an XDG base folder), opened as the user
// configured it (a home reached through "/home" -> "/var/home" is fine). An
// anchor recorded with an identity must still open to that folder. A
// symbolic link below the anchor is followed and named: whether it leads to
// the listed item is for the item's identity to say (SafeRemoval.h).
//
// Thread: any; no state. Failure: never throws; see ResolveStatus.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/common/FileID.h"
#include "engine/common/ItemIdentity.h"
#include "engine/removal/ListedItem.h"

namespace tolm::engine {

struct ResolvedItem {
    Descriptor parent;      // the item's parent folder (O_PATH), as checked
    std::string name;       // the item's name inside parent
    std::string path;       // the normalised path as text
    std::string linkAt;     // the first folder below the anchor that was a symbolic link; "" when none
    struct stat item {};    // the item itself, not followed, as it was when resolved
    ItemIdentity identity;  // the item's full identity, read just after `item`
};

struct ResolveStatus {
    int error = 0;              // errno value; 0 when resolved
    std::string changedAnchor;  // an anchor that opens to another folder than recorded (error ESTALE)
    bool resolved() const { return error == 0; }
};

// Resolves an absolute path (normalised first). anchors: every anchor that
// holds the path by its text and has an identity must open to it (ESTALE
// and changedAnchor otherwise); the walk starts at the longest of them and
// of startingPoints (folders without a recorded identity), or at "/". A
// missing item or folder fails with ENOENT; a path whose last component is
// "/", "." or ".." fails with EINVAL.
ResolveStatus resolveItem(const std::string& path, const std::vector<Anchor>& anchors,
                          const std::vector<std::string>& startingPoints, ResolvedItem& out);

// Every folder from the opened folder up to "/" through "..", as (device,
// inode) pairs with the opened folder first. Links in the folder's path do
// not matter: ".." is the kernel's answer.
std::vector<FileID> folderAndAncestors(int folderFd);

// Whether the opened folder is the root of a mount (false when the kernel
// cannot say).
bool isMountRoot(int folderFd);

}  // namespace tolm::engine
