#pragma once
// Whether this process can read the user's own data: lists the home folder,
// ~/.config and ~/.local/share. A folder that refuses us (permission denied
// or operation not permitted) means no access; a missing folder, or one that
// fails for another reason, decides nothing. Nothing refused: access.
//
// Thread: the caller's (the main thread in the application); evaluated anew
// on every call, no cache, no lasting side effect. Every open is non-blocking,
// so a named pipe or a device at a probed path cannot hang the caller.
// Failure: never fails; every error maps to access or no access as above.

#include <functional>
#include <string>
#include <vector>

namespace tolm::app {

// The file operation the probe makes, replaceable in tests.
struct ProbeFileOps {
    // Lists one folder: 0 when it could be opened and read to the end, else
    // the errno of the first failure (ENOENT for a missing path).
    std::function<int(const std::string& path)> listFolder;

    // Non-blocking opens (O_NONBLOCK | O_DIRECTORY | O_CLOEXEC) and getdents.
    static ProbeFileOps system();
};

struct AccessCheck {
    bool hasAccess = true;
    // The first probed folder that refused us; empty with access.
    std::string blockedFolder;
};

// The probed folders, in order: home, home/.config, home/.local/share.
std::vector<std::string> accessProbeFolders(const std::string& home);

// Applies the rules above to the probed folders below `home`.
AccessCheck checkFullDiskAccess(const std::string& home, const ProbeFileOps& ops);

// The home folder as HOME gives it (raw bytes), or the password database's
// entry when HOME is unset or empty.
std::string probeHomeFolder();

// checkFullDiskAccess over the real home with the system's operations.
AccessCheck checkFullDiskAccess();
bool hasFullDiskAccess();

}  // namespace tolm::app
