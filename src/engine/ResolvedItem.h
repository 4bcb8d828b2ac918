#pragma once
// An item a removal is about to act on, resolved once: its parent folder is
// held open, reached from a trusted folder (an anchor: the home folder, a scan
// root, an XDG base folder) without following any symbolic link below it.
// Every check and the removal itself then work relative to that descriptor,
// so swapping a folder on the path for a link after the check changes
// nothing: the removal acts on exactly what was checked.
//
// The anchor is the longest anchor that holds the path by its text; it is
// opened as the user configured it (a home reached through "/home" ->
// "/var/home" is fine). A path under no anchor is walked from "/" with no
// link followed at all.
//
// Thread: any; no state. Failure: never throws; see ResolveStatus.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/Descriptor.h"
#include "engine/FileID.h"

namespace tolm::engine {

struct ResolvedItem {
    Descriptor parent;    // the item's parent folder (O_PATH), as checked
    std::string name;     // the item's name inside parent
    std::string path;     // the normalised path as text
    struct stat item {};  // the item itself, not followed, as it was when resolved
};

struct ResolveStatus {
    int error = 0;       // errno value; 0 when resolved
    std::string linkAt;  // when a folder on the path is a symbolic link: that folder's path
    bool resolved() const { return error == 0; }
};

// Resolves an absolute path (normalised first) under the given anchors. A
// folder on the path below its anchor that is a symbolic link fails with
// ELOOP and names the folder in linkAt; a missing item or folder fails with
// ENOENT; a path whose last component is "/", "." or ".." fails with EINVAL.
ResolveStatus resolveItem(const std::string& path, const std::vector<std::string>& anchors, ResolvedItem& out);

// Every folder from the opened folder up to "/" through "..", as (device,
// inode) pairs with the opened folder first. Links in the folder's path do
// not matter: ".." is the kernel's answer.
std::vector<FileID> folderAndAncestors(int folderFd);

// The identity of a stat result.
inline FileID identityOf(const struct stat& st) { return FileID{st.st_dev, static_cast<std::uint64_t>(st.st_ino)}; }

}  // namespace tolm::engine
