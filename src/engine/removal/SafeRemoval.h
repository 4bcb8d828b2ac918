#pragma once
// The one way anything is removed, to the Trash or for good: the rules every
// removal obeys, checked on exactly what is then removed.
//
// The rules, whatever the spelling of the path:
//   - never "/", the home folder, a folder that holds it (also through a bind
//     mount: the mount table says which folders really hold it), or a scan
//     root;
//   - nothing at or inside a Trash: the home trash ($XDG_DATA_HOME/Trash),
//     a volume's $topdir/.Trash-$uid and $topdir/.Trash/$uid (at its top: a
//     folder of such a name elsewhere is an ordinary folder, as the survey
//     counts it), and any further trash folder the caller names;
//   - only the item the user saw: the listing's anchors must still be the
//     folders it was taken under, and the item opened now must have the
//     identity it was listed with (ItemIdentity.h: a file given the listed
//     item's freed inode number is not it). A link on the path is followed,
//     and the identity says whether it still leads to the listed item;
//     where the listing itself followed none (the survey's), a link below
//     its anchor is a change since the listing;
//   - the item is resolved once (ResolvedItem.h): every identity is compared
//     on what was opened, and the move or removal works relative to that same
//     parent. Under a name only Tolm uses, the item is checked once more after
//     it was moved, so a folder renamed into its place meanwhile is put back,
//     not removed;
//   - removing for good never removes a folder that the rules keep, wherever
//     it lies inside the item;
//   - removing for good first moves the item to a hidden name beside it,
//     with a record of it (its identity, where it lies, its names) in Tolm's
//     data folder (StagedRemoval.h): whatever of it stays, when the removal
//     fails or is stopped, goes back under its own name, and what a killed
//     process left is put back by the next, where that record leads to it.
// The text is checked first (for the reason to show), then the identities,
// so "//home/u", "/x/../home/u" or a home reached through a link are all
// recognised.
//
// Tests reach the moments inside a removal under way through TestHooks.h.
//
// Thread: any; no state; blocking file-system work.
// Failure: never throws; the outcome says what became of the item.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/common/FileID.h"
#include "engine/common/TypeTally.h"
#include "engine/removal/ListedItem.h"
#include "engine/removal/ResolvedItem.h"

namespace tolm::engine {

enum class RemovalMode { trash, permanent };

// What no removal may take, besides "/" and the Trash folders, and the
// folders the items were listed under.
struct RemovalRules {
    std::string home;                       // the home folder; "" reads homeFolder()
    std::vector<std::string> scanRoots;     // each scan root itself
    std::vector<std::string> trashFolders;  // further trash folders; nothing at or inside them
    std::vector<Anchor> anchors{};          // the listings' anchors as they were when listed
    // Raised when the application quits: a removal not begun yet does
    // nothing; one under way stops between entries and puts what is left
    // back under its own name, or, while the Trash's freed figure is still
    // being measured, is not moved. Both fail with ECANCELED.
    std::shared_ptr<const CancelFlag> cancel{};
};

// What became of one item.
struct RemovalOutcome {
    enum class Result { removed, refused, failed };

    std::string path;  // as given, raw bytes
    Result result = Result::failed;
    // errno value when refused (EPERM, EINVAL, ESTALE; EBUSY where a
    // clean-up leaves an item a running program holds, or a folder holding
    // a mount stays out of the Trash; ENAMETOOLONG or EIO where a folder
    // could not be checked for mounts) or failed.
    int error = 0;
    // One plain-text line for the user: why it was refused, or the system's
    // reason it failed. Empty when removed, except when a move to the Trash
    // met an emptying of it that took the item at once: then it says so
    // (the item went; no trashedPath or infoPath).
    std::string message;
    std::string trashedPath;  // trash mode: where the item now lies (…/Trash/files/NAME)
    std::string infoPath;     // trash mode: its …/Trash/info/NAME.trashinfo
    // Allocated bytes given back to the volume: only blocks whose last link
    // went (a file still linked elsewhere gives nothing back), and folders'
    // own blocks. Permanent: what left, also when part of the item stayed.
    // Trash: what emptying the Trash will give back; nothing is freed before.
    std::int64_t freedBytes = 0;
    // False when part of the item could not be read, so freedBytes is less
    // than what it gives back.
    bool freedComplete = true;
    // True where the item's volume can let files share blocks
    // (engine/removal/SharedBlocks.h: a reflinked copy, a snapshot): what the item
    // shares stays, so freedBytes is at least what it gives back.
    bool freedShared = false;
    // The item's files by the survey's types: every name a file, a file's
    // blocks only with its last link (one linked from elsewhere stays, and
    // stays counted there); no mount's files, no folders. Trash: what was
    // moved, measured before the move; permanent: what went.
    // What a removal takes out of the survey it takes out of its types too.
    TypeTotals typeTotals;

    bool removed() const { return result == Result::removed; }
};

// Why path may not be removed under the rules, as one line for the user;
// none when it may (it may still fail, or turn out changed since listed).
// By the path's text alone, without touching the file system: a screen's
// look before it asks, on its own thread. The removal checks the rest.
std::optional<std::string> refusalByText(const std::string& path, const RemovalRules& rules,
                                         RemovalMode mode = RemovalMode::trash);
// The same, resolving the path as a removal would and comparing identities.
std::optional<std::string> removalRefusal(const std::string& path, const RemovalRules& rules,
                                          RemovalMode mode = RemovalMode::trash);
// The same, and also when the item is no longer the one listed.
std::optional<std::string> removalRefusal(const ListedItem& item, const RemovalRules& rules,
                                          RemovalMode mode = RemovalMode::trash);

// What a removal stopped by the quit flag before it acted gives: failed,
// ECANCELED, the item untouched.
RemovalOutcome stoppedByQuit(const std::string& path, RemovalMode mode = RemovalMode::trash);

// The check removeItem makes before it acts, alone: the rules, the
// listing's anchors and the listed identity, on the item resolved as
// removeItem resolves it. None when the item may be removed, with what was
// checked in out (its parent held open); otherwise the outcome removeItem
// would give. For what acts on a listed folder by other means (a cache's
// own tool), on what out holds.
std::optional<RemovalOutcome> checkRemoval(const ListedItem& item, RemovalMode mode, const RemovalRules& rules,
                                           ResolvedItem& out);

// Checks the item against the rules and its listed identity, then moves it
// to the Trash or removes it for good. A symbolic link is removed as a link;
// a mount point inside a folder removed for good is neither entered nor
// removed. A folder holding a mount point is never moved to the Trash
// (refused, EBUSY): the mount would go with it, and another tool's emptying
// would delete through it. It is looked for in the mount table when the item
// is checked, by the walk that measures the folder (a mount made meanwhile),
// and in the table once more right before the move; a folder that cannot be
// looked up in the table (a path longer than the system names) is refused.
// The item is resolved once; the table is read once for the folders kept
// and the first look, and once more for the last.
RemovalOutcome removeItem(const ListedItem& item, RemovalMode mode, const RemovalRules& rules);

// The folders no removal takes, by identity: "/", the home folder and every
// folder that holds it (through "..", through its text and through the mount
// table), and the scan roots. The permanent remover and the emptying of the
// Trash compare every folder they enter with these.
std::vector<FileID> keptFolders(const RemovalRules& rules);

// How one item is removed by whoever removes on a caller's behalf:
// removeItem, or a fake in tests.
using ItemRemover = std::function<RemovalOutcome(const ListedItem&, RemovalMode, const RemovalRules&)>;

}  // namespace tolm::engine
