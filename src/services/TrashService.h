#pragma once
// Measuring and emptying the Trash: the user's home trash (the
// freedesktop.org Trash in $XDG_DATA_HOME/Trash, where Tolm and the file
// managers put what the user trashed) and the trash at the top of each other
// volume a scan root lies on, where a move from that volume goes
// (engine/removal/TrashFolders.h). The folders are worked out anew at every call.
//
// Emptying removes for good: every entry of files/ and its .trashinfo, never
// following a symbolic link and never crossing onto another device. Nothing
// can be undone.
//
// Thread: any; both block for as long as the file system takes, so callers
// run them off the main thread. No state, no locks; calls may overlap.
// Failure: nothing is thrown or logged; measuring says whether the Trash
// could be listed, emptying says what it removed and what stayed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/CancelFlag.h"

namespace tolm::services {

struct TrashMeasure {
    int64_t bytes = 0;     // allocated bytes emptying frees in files/, hidden entries included
    bool failed = false;   // the Trash could not be listed; bytes is then 0
    bool complete = true;  // false when part of it could not be read: bytes is then short
};

// What emptying would free (engine/removal/FreedWhenEmptied.h): the allocated bytes
// of every file below files/ whose every link lies in the Trash, counted
// once. A file also linked from outside adds nothing, since its blocks stay
// in use through that link. Folders add nothing of their own; a mount inside
// files/ (a bind mount of the same volume included) is not entered, as
// emptying does not enter it either.
// A Trash that was never created is empty, not unreadable. A Trash, or its
// files/ folder, that is not a real folder (a regular file, a symbolic link)
// cannot be listed.
// Once stop is raised (a quit), the walk ends at its next folder: the figure
// is then short and not complete.
// measureTrash adds up the Trash folders of the scan roots given (the home
// trash alone for none); one that cannot be listed makes the figure short,
// and failed only when none can be. measureTrashFolder measures one folder,
// its path followed as the home trash's is.
TrashMeasure measureTrash(const std::vector<std::string>& scanRoots = {}, const engine::CancelFlag* stop = nullptr);
TrashMeasure measureTrashFolder(const std::string& trash, const engine::CancelFlag* stop = nullptr);

// What emptying did. A Trash that was never created empties fine with
// nothing removed.
struct TrashEmptying {
    int64_t removed = 0;   // entries of files/ removed with everything inside them
    int64_t stayed = 0;    // entries of files/ that could not be removed whole
    bool failed = false;   // the Trash could not be listed; nothing was touched
    bool stopped = false;  // cut short by the stop flag: what was left stays, each entry with its .trashinfo
};

// Removes the entry name of the open files/ folder for good (shownPath names
// it for the user); true when it is gone.
using TrashEntryRemover = std::function<bool(int filesFd, const std::string& name, const std::string& shownPath)>;

// Removes every direct entry of files/ with everything inside it, then its
// info/NAME.trashinfo, and finally any .trashinfo left without an entry.
// Failed, with nothing touched, when the Trash cannot be listed or files/ is
// a symbolic link. An entry that cannot be removed whole stays, with its
// .trashinfo, and counts as stayed. remove defaults to the permanent remover
// (tests pass one that refuses), which never removes a folder the removal
// rules keep (engine::keptFolders: the home folder, every folder that holds
// it, the scan roots given), wherever it lies inside the Trash.
// Once stop is raised (a quit), the entry being removed stops between its
// own entries and no further entry is begun: each entry left stays, with its
// .trashinfo, as one that could not be removed (stayed), and the emptying
// says it was stopped.
// Without a folder named, every Trash folder of the scan roots is emptied
// (the home trash alone for none): one that cannot be listed stays whole and
// counts as one entry that stayed, and the emptying failed only when
// nothing else was there. A named folder's path is followed as the home
// trash's is.
TrashEmptying emptyTrashFolder(const std::vector<std::string>& scanRoots = {},
                               const engine::CancelFlag* stop = nullptr);
TrashEmptying emptyTrashFolder(const std::string& trash, const std::vector<std::string>& scanRoots = {},
                               const engine::CancelFlag* stop = nullptr);
TrashEmptying emptyTrashFolder(const std::string& trash, const TrashEntryRemover& remove,
                               const engine::CancelFlag* stop = nullptr);

}  // namespace tolm::services
