#pragma once
// The one way anything is removed, to the Trash or for good: the rules every
// removal obeys, checked on exactly what is then removed.
//
// The rules, whatever the spelling of the path:
//   - never "/", the home folder, a folder that holds it, or a scan root;
//   - nothing at or inside a Trash: the home trash ($XDG_DATA_HOME/Trash),
//     a volume's $topdir/.Trash-$uid and $topdir/.Trash/$uid, and any
//     further trash folder the caller names;
//   - the item is resolved once (ResolvedItem.h): its parent is opened from
//     the home folder, scan root or XDG base folder it lies under without
//     following any link below it, every identity is compared on what was
//     opened, and the rename or unlink works relative to that same parent.
//     A path on which a folder has become a symbolic link since the caller
//     saw it is refused, and says so.
// The text is checked first (for the reason to show), then the identities,
// so "//home/u", "/x/../home/u" or a home reached through a link are all
// recognised.
//
// Thread: any; no state; blocking file-system work.
// Failure: never throws; the outcome says what became of the path.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolm::engine {

enum class RemovalMode { trash, permanent };

// What no removal may take, besides "/" and the Trash folders.
struct RemovalRules {
    std::string home;                       // the home folder; "" reads homeFolder()
    std::vector<std::string> scanRoots;     // each scan root itself
    std::vector<std::string> trashFolders;  // further trash folders; nothing at or inside them
};

// What became of one path.
struct RemovalOutcome {
    enum class Result { removed, refused, failed };

    std::string path;  // as given, raw bytes
    Result result = Result::failed;
    int error = 0;  // errno value when refused (EPERM, EINVAL, ELOOP) or failed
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

    bool removed() const { return result == Result::removed; }
};

// Why path may not be removed under the rules, as one line for the user;
// none when it may (it may still fail). Resolves the path as a removal would.
std::optional<std::string> removalRefusal(const std::string& path, const RemovalRules& rules,
                                          RemovalMode mode = RemovalMode::trash);

// Checks path against the rules, then moves it to the Trash or removes it
// for good. A symbolic link is removed as a link; a mount point inside a
// removed folder is neither entered nor removed.
RemovalOutcome removeItem(const std::string& path, RemovalMode mode, const RemovalRules& rules);

// How one path is removed by whoever removes on a caller's behalf: removeItem,
// or a fake in tests.
using ItemRemover = std::function<RemovalOutcome(const std::string&, RemovalMode, const RemovalRules&)>;

}  // namespace tolm::engine
