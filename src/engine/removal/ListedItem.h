#pragma once
// What the user saw listed, as a removal is told it: the item's path and the
// identity of what that path named when it was listed (ItemIdentity.h:
// device, inode, and its birth time and generation where the file system
// gives them, its change time where it gives neither), and the folders the listing was taken under (anchors) with
// theirs. A removal acts only when
// what it opens now is the same file or folder (SafeRemoval.h): a folder
// swapped in under the listed name, or a scan root replaced by a link to
// somewhere else, is refused, not removed.
//
// Thread: any; no state. The readers below touch the file system.

#include <string>
#include <vector>

#include "engine/common/ItemIdentity.h"

namespace tolm::engine {

// One item of a listing. The identity is the item's own: for a symbolic
// link, the link's, never its target's. A default identity was never
// recorded, and a removal refuses it.
struct ListedItem {
    std::string path;  // absolute, raw bytes
    ItemIdentity identity;
    // The listing walked down from its anchors without following a link
    // (the survey, and the tree, largest files and reclaimables it gives):
    // a link on the path below the anchor now is a change since the
    // listing. Other listings follow a link that was there when they were
    // taken; the identity says whether it still leads to the listed item.
    bool listedWithoutLinks = false;

    bool recorded() const { return identity.recorded(); }
    friend bool operator==(const ListedItem&, const ListedItem&) = default;
};

// A folder items were listed under: a scan root, the home folder or an XDG
// base folder, as the user configured it (links followed), with the
// identity it had when the listing was taken.
struct Anchor {
    std::string path;
    ItemIdentity identity;

    friend bool operator==(const Anchor&, const Anchor&) = default;
};

// The identity of what path names now, its last component not followed;
// a default identity when it cannot be read.
ItemIdentity identityAt(const std::string& path);

// path with the identity it has now: for a listing taken on the spot.
ListedItem listedNow(const std::string& path);

// The folder path with its identity now, links followed; a default
// identity when it cannot be read.
Anchor anchorNow(const std::string& path);

// The home folder and the XDG base folders (data, config, cache, state)
// with their identities now: the anchors of a listing of the user's own
// folders. Folders that do not exist are left out.
std::vector<Anchor> userFolderAnchors(const std::string& home);

// anchorNow of each folder, in order, less those that cannot be read (a
// folder that does not exist, an empty path).
std::vector<Anchor> existingAnchors(const std::vector<std::string>& folders);

}  // namespace tolm::engine
