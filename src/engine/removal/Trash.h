#pragma once
// The freedesktop.org Trash, so that file managers and trash-cli see and can
// restore what Tolm trashed. An item on the home folder's volume goes to the
// home trash ($XDG_DATA_HOME/Trash, default ~/.local/share/Trash) and fails
// when that trash cannot take it; an item on another volume goes to the home
// trash when that lies on its volume, else to $topdir/.Trash-$uid of it. The move is
// always a rename: an item that cannot be renamed into a trash on its own
// volume fails, it is never copied and deleted.
//
// Thread: any; blocking file-system work; keeps no state.
// Failure: never throws; the outcome carries the reason and nothing is left
// half-done (a reserved .trashinfo is removed again when the move fails).

#include <string>
#include <vector>

#include "engine/removal/ResolvedItem.h"

namespace tolm::engine {

struct TrashOutcome {
    bool trashed = false;
    // Not trashed because what arrived in the Trash was not the resolved item
    // (another file took its name meanwhile); that was put back.
    bool changed = false;
    // Trashed, and taken at once by an emptying of the Trash that was under
    // way: it went, nothing of it is in the Trash (no paths below), and
    // description says so.
    bool emptied = false;
    int error = 0;            // errno value when not trashed
    std::string description;  // one line for the user when not trashed, or when emptied
    std::string trashedPath;  // where the item now lies (…/Trash/files/NAME)
    std::string infoPath;     // its …/Trash/info/NAME.trashinfo
};

// Moves the resolved item (a symbolic link is moved as a link) into the
// trash of its volume: reserves info/NAME.trashinfo with O_EXCL, writes
// Path= (percent-encoded) and DeletionDate= (local time), then renames the
// item from its opened parent into files/NAME without replacing anything. On
// a name clash the next free name "NAME.2", "NAME.3", ... is used (before the
// extension's dot for files such as "a.txt" -> "a.2.txt"). The volume's trash
// is found from the opened parent through "..", never through a link, and
// Path= is then relative to that volume's top folder; Path= names where the
// item really lay when a link on its path was followed. What arrived is
// checked to be the resolved item (its identity, read on what was found
// under the name taken, which is looked up once); anything else is renamed
// back. Nothing at all there, or the item found with no link left, means an
// emptying of the Trash took it at once: it went (emptied), and its
// .trashinfo goes too. A volume trash that is a link or not the user's is refused
// with that reason. Checks nothing else: the rules every removal obeys are
// SafeRemoval.h's, which calls this.
TrashOutcome moveResolvedToTrash(const ResolvedItem& item);

// The home trash folder: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash
// when XDG_DATA_HOME is unset, empty or not absolute (XdgBaseDirs.h). Read
// from the environment at each call; the folder may not exist.
std::string homeTrashFolder();

// The top folder of the volume holding the opened folder (device: its
// device), climbed through "..", never through a link, until the next step
// would leave the mount: where that volume's trash lies.
Descriptor volumeTopFolder(int folderFd, dev_t device);

// Percent-encodes a path for a .trashinfo Path= line: bytes outside
// A-Z a-z 0-9 - _ . ~ / become %XX (upper-case hex).
std::string percentEncodePath(const std::string& path);

}  // namespace tolm::engine
