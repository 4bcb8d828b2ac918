#pragma once
// A rename that never replaces what is already at the new name.
//
// Thread: any; no state. Failure: returns the errno, never throws.

#include <string>

namespace tolm::engine {

// Renames from (relative to fromFd) to `to` (relative to toFd), 0 on success,
// EEXIST when something is there. File systems that lack RENAME_NOREPLACE
// (network and FUSE mounts often do) get a plain rename once nothing is seen
// at `to`: a moment's window, where the kernel offers no better.
int renameNoReplace(int fromFd, const std::string& from, int toFd, const std::string& to);

}  // namespace tolm::engine
