#include "engine/removal/SafeRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "engine/common/DescriptorPath.h"
#include "engine/common/FileID.h"
#include "engine/common/PathText.h"
#include "engine/common/TestHooks.h"
#include "engine/common/XdgBaseDirs.h"
#include "engine/removal/FreedWhenEmptied.h"
#include "engine/removal/MountTable.h"
#include "engine/removal/PermanentRemover.h"
#include "engine/removal/RenameNoReplace.h"
#include "engine/removal/ResolvedItem.h"
#include "engine/removal/SharedBlocks.h"
#include "engine/removal/StagedRemoval.h"
#include "engine/removal/Trash.h"

namespace tolm::engine {
namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::string verbFor(RemovalMode mode) { return mode == RemovalMode::trash ? "moved to the Trash" : "deleted"; }

RemovalOutcome refused(const std::string& path, int error, std::string message) {
    RemovalOutcome outcome;
    outcome.path = path;
    outcome.result = RemovalOutcome::Result::refused;
    outcome.error = error;
    outcome.message = std::move(message);
    return outcome;
}

RemovalOutcome failed(const std::string& path, int error, std::string message) {
    RemovalOutcome outcome = refused(path, error, std::move(message));
    outcome.result = RemovalOutcome::Result::failed;
    return outcome;
}

std::string failureLine(const std::string& path, RemovalMode mode, int error) {
    return (mode == RemovalMode::trash ? "Couldn't move " + path + " to the Trash: "
                                       : "Couldn't remove " + path + ": ") +
           systemErrorText(error);
}

void addFollowed(const std::string& path, std::vector<FileID>& out) {
    struct stat st;
    if (!path.empty() && ::stat(path.c_str(), &st) == 0) out.push_back(identityOf(st));
}

std::string homeOf(const RemovalRules& rules) { return rules.home.empty() ? homeFolder() : normalisePath(rules.home); }

// The trash folders that could hold the item: the home trash and the
// caller's, followed, and at the top of every volume on the way up from the
// item the trashes a volume has there (.Trash-$uid, .Trash/$uid). Then
// whether the item is one of them, or lies inside one. A folder of such a
// name anywhere else is an ordinary folder, as the survey counts it.
enum class TrashPlace { none, theTrash, inside };

TrashPlace placeInATrash(const ResolvedItem& item, const std::vector<std::string>& trashFolders) {
    std::vector<FileID> trashes;
    addFollowed(homeTrashFolder(), trashes);
    for (const std::string& folder : trashFolders) addFollowed(folder, trashes);

    const std::string uid = std::to_string(::getuid());
    const std::string ownTrash = ".Trash-" + uid;
    const std::string sharedTrash = ".Trash/" + uid;
    std::vector<FileID> chain{identityOf(item.item)};
    Descriptor level(::openat(item.parent.get(), ".", kFolderFlags));
    for (int depth = 0; level.valid() && depth < 4096; ++depth) {
        struct stat st;
        if (::fstat(level.get(), &st) != 0) break;
        const FileID id = identityOf(st);
        if (chain.size() > 1 && chain.back() == id) break;  // ".." of "/" is "/"
        chain.push_back(id);
        Descriptor up(::openat(level.get(), "..", kFolderFlags));
        struct stat above;
        const bool top = isMountRoot(level.get()) || !up.valid() || ::fstat(up.get(), &above) != 0 ||
                         above.st_dev != st.st_dev || identityOf(above) == id;
        for (const std::string& name : {ownTrash, sharedTrash}) {
            struct stat trash;
            if (top && ::fstatat(level.get(), name.c_str(), &trash, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(trash.st_mode))
                trashes.push_back(identityOf(trash));
        }
        level = std::move(up);
    }
    const auto isATrash = [&](const FileID& id) {
        return std::find(trashes.begin(), trashes.end(), id) != trashes.end();
    };
    if (isATrash(chain.front())) return TrashPlace::theTrash;
    return std::any_of(chain.begin() + 1, chain.end(), isATrash) ? TrashPlace::inside : TrashPlace::none;
}

// keptFolders, with the mount table as the removal read it.
std::vector<FileID> keptFoldersWith(const RemovalRules& rules, const std::vector<MountEntry>& table);

// Why the resolved item is not the one listed, as the end of a line
// ("… was not moved to the Trash: REASON").
std::string changeReason(const ResolvedItem& item) {
    if (S_ISLNK(item.item.st_mode)) return "it has become a symbolic link since it was listed.";
    if (!item.linkAt.empty()) return item.linkAt + " has become a symbolic link since it was listed.";
    return "it has changed since it was listed.";
}

// The rules on the path's text alone: no file-system access.
std::optional<RemovalOutcome> checkText(const std::string& path, RemovalMode mode, const RemovalRules& rules) {
    const std::string never = " is never " + verbFor(mode) + ".";
    if (path.empty() || path.front() != '/')
        return refused(path, EINVAL, "Only a full path can be " + verbFor(mode) + ".");
    const std::string target = normalisePath(path);
    const std::string home = homeOf(rules);
    if (target == "/") return refused(path, EPERM, "The whole disk" + never);
    if (!home.empty() && target == home) return refused(path, EPERM, "The home folder" + never);
    if (!home.empty() && isAtOrInside(home, target))
        return refused(path, EPERM, "A folder that holds the home folder" + never);
    for (const std::string& root : rules.scanRoots) {
        if (!root.empty() && target == normalisePath(root))
            return refused(path, EPERM, "A folder the survey starts from" + never);
    }
    // A volume's trash is known by where it lies, its volume's top: the
    // identities say (placeInATrash).
    const bool inTrashByText =
        isAtOrInside(target, normalisePath(homeTrashFolder())) ||
        std::any_of(rules.trashFolders.begin(), rules.trashFolders.end(),
                    [&](const std::string& folder) { return !folder.empty() && isAtOrInside(target, folder); });
    if (inTrashByText) {
        // A Trash folder itself is not in the Trash: it is the Trash.
        const bool theTrash =
            target == normalisePath(homeTrashFolder()) ||
            std::any_of(rules.trashFolders.begin(), rules.trashFolders.end(),
                        [&](const std::string& folder) { return !folder.empty() && target == normalisePath(folder); });
        return refused(path, EPERM, theTrash ? "This is the Trash." : "This is in the Trash already.");
    }
    // "x/.." names x's parent only through the text; a removal names its item.
    const std::string_view last = lastComponent(path);
    if (last == "." || last == "..") return refused(path, EINVAL, "Only a full path can be " + verbFor(mode) + ".");
    return std::nullopt;
}

// Whether the resolved item is still the listed one: the same identity, as
// far as the listing recorded it, read on what was resolved; and, for a
// listing that never followed a link, no link on the way to it.
bool isStillListed(const ListedItem& listed, const ResolvedItem& item) {
    if (!listed.identity.recorded() || !listed.identity.admits(item.identity)) return false;
    if (!(item.identity.file == identityOf(item.item))) return false;  // swapped between the two readings
    return !(listed.listedWithoutLinks && !item.linkAt.empty());
}

// Checks the rules on the text, resolves the path, checks them on the
// identities and, when listed is given, that the item is still the one
// listed. The resolved item in out, and the folders no removal takes in
// kept, when none refuses.
std::optional<RemovalOutcome> check(const std::string& path, const ListedItem* listed, RemovalMode mode,
                                    const RemovalRules& rules, ResolvedItem& out, std::vector<FileID>& kept,
                                    std::vector<MountEntry>& table) {
    if (auto outcome = checkText(path, mode, rules)) return outcome;
    const std::string target = normalisePath(path);
    const std::string home = homeOf(rules);

    // Where the walk may start: the folders the user keeps things in, as
    // configured (links to them are fine).
    std::vector<std::string> startingPoints = rules.scanRoots;
    startingPoints.push_back(home);
    const XdgBaseDirs xdg = xdgBaseDirs();
    for (const std::string* base : {&xdg.dataHome, &xdg.configHome, &xdg.cacheHome, &xdg.stateHome})
        startingPoints.push_back(*base);
    const ResolveStatus status = resolveItem(path, rules.anchors, startingPoints, out);
    if (status.error == ESTALE && !status.changedAnchor.empty()) {
        return refused(
            path, ESTALE,
            path + " was not " + verbFor(mode) + ": " + status.changedAnchor + " has changed since it was listed.");
    }
    if (!status.resolved()) return failed(path, status.error, failureLine(target, mode, status.error));

    const FileID id = identityOf(out.item);
    table = readMountTable();
    kept = keptFoldersWith(rules, table);
    if (std::find(kept.begin(), kept.end(), id) != kept.end()) {
        return refused(path, EPERM,
                       "The whole disk, the home folder, the folders that hold it and the survey's own folders are "
                       "never " +
                           verbFor(mode) + ".");
    }
    if (const TrashPlace place = placeInATrash(out, rules.trashFolders); place != TrashPlace::none)
        return refused(path, EPERM,
                       place == TrashPlace::theTrash ? "This is the Trash." : "This is in the Trash already.");
    if (listed && !isStillListed(*listed, out))
        return refused(path, ESTALE, path + " was not " + verbFor(mode) + ": " + changeReason(out));
    return std::nullopt;
}

bool cancelled(const RemovalRules& rules) { return rules.cancel && rules.cancel->isRaised(); }

// Puts what was staged back under the item's own name; when that name has
// been taken meanwhile, says where it stays instead, and keeps its record
// for a later start.
std::string putBack(const ResolvedItem& item, const std::string& staged, StagingRecord& record) {
    if (renameNoReplace(item.parent.get(), staged, item.parent.get(), item.name) == 0) return {};
    record.keep();
    return " What remains of it is in the same folder, named " + staged + ".";
}

// The refusal of a move to the Trash for a mount inside the resolved
// folder, as the mount table names it; none when there is none, or for a
// file. Looked for where the folder really lies (its opened parent as the
// kernel names it), so a link on the listed path hides none. Moved to the
// Trash, a live mount would go with the folder, and another tool's emptying
// would delete through it: where the table cannot say, it is refused too.
std::optional<RemovalOutcome> mountRefusal(const std::string& path, const ResolvedItem& item,
                                           const std::vector<MountEntry>& table) {
    if (!S_ISDIR(item.item.st_mode)) return std::nullopt;
    const std::string parent = pathOfDescriptor(item.parent.get());
    const std::string notMoved = path + " was not moved to the Trash: ";
    if (parent.empty()) {
        return refused(path, ENAMETOOLONG,
                       notMoved + "its path is too long to check whether a drive is mounted inside it.");
    }
    const std::string folder = (parent == "/" ? std::string() : parent) + "/" + item.name;
    if (foldersHolding(folder, table).empty()) {
        return refused(path, EIO,
                       notMoved +
                           "the list of mounted drives does not show where it lies, to check whether one is "
                           "mounted inside it.");
    }
    const std::string mount = firstMountInside(folder, table);
    if (mount.empty()) return std::nullopt;
    return refused(path, EBUSY, path + " holds a mounted drive at " + mount + "; unmount it first.");
}

// Removes the resolved item for good. It is first renamed to a name of its
// own in the same folder and checked there: whatever took the listed name
// between the check and the rename is put back untouched. Whatever of the
// item stays after a failure, or once cancel is raised, goes back under its
// own name. kept: the folders no removal takes, as the check found them;
// rules: the quit flag that stops it.
RemovalOutcome removeForGood(const std::string& path, const ResolvedItem& item, std::vector<FileID> kept,
                             const RemovalRules& rules) {
    const std::string staged = stagedNameFor(item.name);
    StagingRecord record(item.parent.get(), parentFolder(item.path), staged, item.name, item.identity);
    if (const int error = renameNoReplace(item.parent.get(), item.name, item.parent.get(), staged); error != 0)
        return failed(path, error, failureLine(item.path, RemovalMode::permanent, error));
    // The rename moved the change time, where the identity holds one.
    if (!item.identity.admitsChanged(identityAt(item.parent.get(), staged.c_str()))) {
        return refused(path, ESTALE,
                       path + " was not deleted: it has changed since it was listed." + putBack(item, staged, record));
    }

    if (const TestHooks* hooks = testHooks(); hooks && hooks->staged) {
        const std::string folder = parentFolder(item.path);
        hooks->staged(folder == "/" ? "/" + staged : folder + "/" + staged);
    }

    RemovalOptions options;
    options.keep = std::move(kept);
    options.cancel = rules.cancel.get();
    const RemovalReport report = removeEntryAt(item.parent.get(), staged, item.path, options, &item.item);
    RemovalOutcome outcome;
    outcome.path = path;
    outcome.freedBytes = report.freedBytes;
    // The item lay on its parent's volume: it was renamed there.
    outcome.freedShared = volumeMayShareBlocks(item.parent.get());
    outcome.typeTotals = totalsOf(report.types);
    if (report.removed) {
        outcome.result = RemovalOutcome::Result::removed;
        return outcome;
    }
    outcome.result = RemovalOutcome::Result::failed;
    outcome.error = report.failures.front().error;
    outcome.message = report.description() + putBack(item, staged, record);
    return outcome;
}

}  // namespace

std::vector<FileID> keptFolders(const RemovalRules& rules) { return keptFoldersWith(rules, readMountTable()); }

namespace {

std::vector<FileID> keptFoldersWith(const RemovalRules& rules, const std::vector<MountEntry>& table) {
    std::vector<FileID> ids;
    addFollowed("/", ids);
    const std::string home = homeOf(rules);
    if (!home.empty()) {
        const Descriptor homeFd(::open(home.c_str(), kFolderFlags));
        if (homeFd.valid()) {
            const std::vector<FileID> chain = folderAndAncestors(homeFd.get());
            ids.insert(ids.end(), chain.begin(), chain.end());
        }
        for (std::string folder = home; !folder.empty(); folder = parentFolder(folder)) addFollowed(folder, ids);
        // A home that is a bind mount of a folder elsewhere (/data/u shown as
        // /home/u): the folders that hold it on its own volume.
        if (char* real = ::realpath(home.c_str(), nullptr)) {
            for (const std::string& folder : foldersHolding(real, table)) addFollowed(folder, ids);
            std::free(real);
        }
    }
    for (const std::string& root : rules.scanRoots) addFollowed(root, ids);
    for (const Anchor& anchor : rules.anchors) {
        if (!anchor.identity.recorded()) continue;
        if (std::find(rules.scanRoots.begin(), rules.scanRoots.end(), anchor.path) != rules.scanRoots.end())
            ids.push_back(anchor.identity.file);
    }
    std::sort(ids.begin(), ids.end(), [](const FileID& a, const FileID& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    });
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace

std::optional<std::string> refusalByText(const std::string& path, const RemovalRules& rules, RemovalMode mode) {
    if (auto outcome = checkText(path, mode, rules)) return std::move(outcome->message);
    return std::nullopt;
}

std::optional<std::string> removalRefusal(const std::string& path, const RemovalRules& rules, RemovalMode mode) {
    ResolvedItem item;
    std::vector<FileID> kept;
    std::vector<MountEntry> table;
    if (auto outcome = check(path, nullptr, mode, rules, item, kept, table);
        outcome && outcome->result == RemovalOutcome::Result::refused)
        return outcome->message;
    return std::nullopt;
}

RemovalOutcome stoppedByQuit(const std::string& path, RemovalMode mode) {
    return failed(path, ECANCELED, path + " was not " + verbFor(mode) + ": Tolm is quitting.");
}

std::optional<std::string> removalRefusal(const ListedItem& listed, const RemovalRules& rules, RemovalMode mode) {
    ResolvedItem item;
    std::vector<FileID> kept;
    std::vector<MountEntry> table;
    if (auto outcome = check(listed.path, &listed, mode, rules, item, kept, table);
        outcome && outcome->result == RemovalOutcome::Result::refused)
        return outcome->message;
    return std::nullopt;
}

std::optional<RemovalOutcome> checkRemoval(const ListedItem& listed, RemovalMode mode, const RemovalRules& rules,
                                           ResolvedItem& out) {
    std::vector<FileID> kept;
    std::vector<MountEntry> table;
    return check(listed.path, &listed, mode, rules, out, kept, table);
}

RemovalOutcome removeItem(const ListedItem& listed, RemovalMode mode, const RemovalRules& rules) {
    const std::string& path = listed.path;
    if (cancelled(rules)) return stoppedByQuit(path, mode);
    ResolvedItem item;
    std::vector<FileID> kept;
    std::vector<MountEntry> table;
    if (auto outcome = check(path, &listed, mode, rules, item, kept, table)) return std::move(*outcome);
    if (mode == RemovalMode::permanent) return removeForGood(path, item, std::move(kept), rules);

    // A mount can be made inside the folder at any moment (an automount, a
    // timed network mount): looked for in the table now, by the walk that
    // measures the folder, and in the table again right before the move.
    if (auto refusal = mountRefusal(path, item, table)) return std::move(*refusal);

    RemovalOutcome outcome;
    outcome.path = path;
    FreedWalkOptions walk;
    walk.cancel = rules.cancel.get();
    const FreedFigure freed = freedWhenEmptied(item.parent.get(), item.name, item.item, walk);
    if (const TestHooks* hooks = testHooks(); hooks && hooks->measuredForTheTrash) hooks->measuredForTheTrash();
    if (cancelled(rules)) return stoppedByQuit(path, mode);
    if (!freed.mountAt.empty()) {
        return refused(path, EBUSY,
                       path + " holds a mounted drive at " + item.path + "/" + freed.mountAt + "; unmount it first.");
    }
    if (auto refusal = mountRefusal(path, item, readMountTable())) return std::move(*refusal);
    const TrashOutcome moved = moveResolvedToTrash(item);
    if (!moved.trashed) {
        RemovalOutcome result = failed(path, moved.error, moved.description);
        if (moved.changed) result.result = RemovalOutcome::Result::refused;
        return result;
    }
    outcome.result = RemovalOutcome::Result::removed;
    if (moved.emptied) outcome.message = moved.description;
    outcome.trashedPath = moved.trashedPath;
    outcome.infoPath = moved.infoPath;
    outcome.freedBytes = freed.bytes;
    outcome.freedComplete = freed.complete;
    outcome.freedShared = volumeMayShareBlocks(item.parent.get());
    outcome.typeTotals = totalsOf(freed.types);
    return outcome;
}

}  // namespace tolm::engine
