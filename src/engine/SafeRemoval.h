#pragma once
// The one way anything is removed, to the Trash or for good: the rules every
// removal obeys, checked on exactly what is then removed.
//
// The rules, whatever the spelling of the path:
//   - never "/", the home folder, a folder that holds it (also through a bind
//     mount: the mount table says which folders really hold it), or a scan
//     root;
//   - nothing at or inside a Trash: the home trash ($XDG_DATA_HOME/Trash),
//     a volume's $topdir/.Trash-$uid and $topdir/.Trash/$uid, and any
//     further trash folder the caller names;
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
//     it lies inside the item.
// The text is checked first (for the reason to show), then the identities,
// so "//home/u", "/x/../home/u" or a home reached through a link are all
// recognised.
//
// Thread: any; no state; blocking file-system work.
// Failure: never throws; the outcome says what became of the item.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileID.h"
#include "engine/ListedItem.h"

namespace tolm::engine {

enum class RemovalMode { trash, permanent };

// What no removal may take, besides "/" and the Trash folders, and the
// folders the items were listed under.
struct RemovalRules {
    std::string home;                       // the home folder; "" reads homeFolder()
    std::vector<std::string> scanRoots;     // each scan root itself
    std::vector<std::string> trashFolders;  // further trash folders; nothing at or inside them
    std::vector<Anchor> anchors{};          // the listings' anchors as they were when listed
};

// What became of one item.
struct RemovalOutcome {
    enum class Result { removed, refused, failed };

    std::string path;  // as given, raw bytes
    Result result = Result::failed;
    // errno value when refused (EPERM, EINVAL, ESTALE; EBUSY where a
    // clean-up leaves an item a running program holds) or failed.
    int error = 0;
    // One plain-text line for the user: why it was refused, or the system's
    // reason it failed. Empty when removed.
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

// Checks the item against the rules and its listed identity, then moves it
// to the Trash or removes it for good. A symbolic link is removed as a link;
// a mount point inside a removed folder is neither entered nor removed.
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
