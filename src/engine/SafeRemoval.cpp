/*
 * Decides whether a path may be moved to the Trash or removed for good, and then acts on it.
 * check() first tests the path's text, which gives the reason to show, then resolves the path once
 * through resolveItem and tests the identities of what was actually opened against the protected
 * folders and every trash at or above it. removalRefusal runs only these checks and reports
 * refusals. removeItem runs them and hands the same ResolvedItem to moveResolvedToTrash or
 * removeResolved, so the item that was checked is the item that is acted on.
 */
#include "engine/SafeRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "engine/DirectoryReader.h"
#include "engine/FileID.h"
#include "engine/PathText.h"
#include "engine/PermanentRemover.h"
#include "engine/ResolvedItem.h"
#include "engine/Trash.h"
#include "engine/XdgBaseDirs.h"

namespace tolm::engine {
namespace {

// O_PATH opens a folder only so it can be named by descriptor in fstat and the *at calls, without
// needing read permission; O_DIRECTORY makes the open fail on anything that is not a folder.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// True only for a non-empty run of ASCII digits, so ".Trash-" alone or ".Trash-1a" is not taken as
// a uid.
bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A volume's own trash by its text: $topdir/.Trash-$uid, or
// $topdir/.Trash/$uid when the administrator made a shared one.
bool liesInVolumeTrash(std::string_view path) {
    // Splits the path into components, skipping runs of slashes, so "//mnt///.Trash-1000/x" yields
    // mnt, .Trash-1000 and x and matches on the second. previous holds the last component, for the
    // two-part .Trash/$uid form. Any numeric uid counts here, not only this user's.
    std::string_view previous;
    size_t pos = 0;
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == '/') ++pos;
        const size_t end = std::min(path.find('/', pos), path.size());
        const std::string_view part = path.substr(pos, end - pos);
        // 7 is the length of ".Trash-", so for ".Trash-1000" the digits tested are "1000".
        if (part.starts_with(".Trash-") && isDigits(part.substr(7))) return true;
        if (previous == ".Trash" && isDigits(part)) return true;
        previous = part;
        pos = end;
    }
    return false;
}

std::string verbFor(RemovalMode mode) { return mode == RemovalMode::trash ? "moved to the Trash" : "deleted"; }

// Every refusal and failure carries the path as the caller gave it, not the normalised one.
RemovalOutcome refused(const std::string& path, int error, std::string message) {
    RemovalOutcome outcome;
    outcome.path = path;
    outcome.result = RemovalOutcome::Result::refused;
    outcome.error = error;
    outcome.message = std::move(message);
    return outcome;
}

// Built on refused so both fill the same fields; only the result differs.
RemovalOutcome failed(const std::string& path, int error, std::string message) {
    RemovalOutcome outcome = refused(path, error, std::move(message));
    outcome.result = RemovalOutcome::Result::failed;
    return outcome;
}

// The caller passes the normalised path; the reason after the colon is systemErrorText's text for
// the errno value.
std::string failureLine(const std::string& path, RemovalMode mode, int error) {
    return (mode == RemovalMode::trash ? "Couldn't move " + path + " to the Trash: "
                                       : "Couldn't remove " + path + ": ") +
           systemErrorText(error);
}

// stat follows links, so a path that is a link adds the identity of its target. An empty path, or
// one that cannot be stat'ed, adds nothing and reports nothing.
void addFollowed(const std::string& path, std::vector<FileID>& out) {
    struct stat st;
    if (!path.empty() && ::stat(path.c_str(), &st) == 0) out.push_back(identityOf(st));
}

// "/", the home folder and every folder holding it (on disk through "..",
// and the folders its text names, followed), and the scan roots.
std::vector<FileID> protectedFolders(const std::string& home, const std::vector<std::string>& scanRoots) {
    std::vector<FileID> ids;
    addFollowed("/", ids);
    if (!home.empty()) {
        // The chain comes from the opened folder, so the folders above the home folder on disk are
        // found whatever path led to it.
        const Descriptor homeFd(::open(home.c_str(), kFolderFlags));
        if (homeFd.valid()) {
            const std::vector<FileID> chain = folderAndAncestors(homeFd.get());
            ids.insert(ids.end(), chain.begin(), chain.end());
        }
        // The text chain adds /home/u, then /home, and so on until parentFolder returns an empty
        // string. Each is followed, so a link standing for one of them adds its target.
        for (std::string folder = normalisePath(home); !folder.empty(); folder = parentFolder(folder))
            addFollowed(folder, ids);
    }
    // Only each scan root itself is kept; folders inside a root may be removed.
    for (const std::string& root : scanRoots) addFollowed(root, ids);
    return ids;
}

// The trash folders that could hold the item: the home trash and the
// caller's, followed, and at every folder above the item the volume trashes
// a folder there would hold (.Trash-$uid, .Trash/$uid). Then whether the
// item, or any folder holding it, is one of them.
bool atOrInsideATrash(const ResolvedItem& item, const std::vector<std::string>& trashFolders) {
    std::vector<FileID> trashes;
    addFollowed(homeTrashFolder(), trashes);
    for (const std::string& folder : trashFolders) addFollowed(folder, trashes);

    // Only this process's real uid is looked for at each level. The text check in check() has
    // already caught a volume trash with any uid.
    const std::string uid = std::to_string(::getuid());
    const std::string ownTrash = ".Trash-" + uid;
    const std::string sharedTrash = ".Trash/" + uid;
    // chain holds the item itself, then each folder from its parent upward.
    std::vector<FileID> chain{identityOf(item.item)};
    // Starting from the resolved parent's descriptor climbs the folders that were actually opened,
    // not the path text.
    Descriptor level(::openat(item.parent.get(), ".", kFolderFlags));
    // 4096 bounds the climb in case ".." never settles. A failed open leaves level invalid, which
    // ends the loop.
    for (int depth = 0; level.valid() && depth < 4096; ++depth) {
        struct stat st;
        if (::fstat(level.get(), &st) != 0) break;
        const FileID id = identityOf(st);
        // The size test leaves the item's own identity out of this comparison.
        if (chain.size() > 1 && chain.back() == id) break;  // ".." of "/" is "/"
        chain.push_back(id);
        for (const std::string& name : {ownTrash, sharedTrash}) {
            struct stat trash;
            // AT_SYMLINK_NOFOLLOW together with S_ISDIR keeps a link named .Trash-$uid from being
            // counted as a trash.
            if (::fstatat(level.get(), name.c_str(), &trash, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(trash.st_mode))
                trashes.push_back(identityOf(trash));
        }
        level.reset(::openat(level.get(), "..", kFolderFlags));
    }
    // A match anywhere in chain means the item is a trash folder or lies inside one.
    return std::any_of(chain.begin(), chain.end(), [&](const FileID& id) {
        return std::find(trashes.begin(), trashes.end(), id) != trashes.end();
    });
}

// Checks the rules on the text, resolves the path and checks them on the
// identities. The resolved item in out when none refuses.
std::optional<RemovalOutcome> check(const std::string& path, RemovalMode mode, const RemovalRules& rules,
                                    ResolvedItem& out) {
    const std::string never = " is never " + verbFor(mode) + ".";
    // A relative path is refused before it is normalised, so nothing depends on the working
    // folder.
    if (path.empty() || path.front() != '/')
        return refused(path, EINVAL, "Only a full path can be " + verbFor(mode) + ".");
    const std::string target = normalisePath(path);
    // An empty rules.home falls back to homeFolder(). If that is empty as well, every home check
    // below is skipped.
    const std::string home = rules.home.empty() ? homeFolder() : normalisePath(rules.home);
    if (target == "/") return refused(path, EPERM, "The whole disk" + never);
    if (!home.empty() && target == home) return refused(path, EPERM, "The home folder" + never);
    // The first argument lies at or inside the second; target == home was handled above, so this
    // catches true ancestors, such as /home for /home/u.
    if (!home.empty() && isAtOrInside(home, target))
        return refused(path, EPERM, "A folder that holds the home folder" + never);
    for (const std::string& root : rules.scanRoots) {
        if (!root.empty() && target == normalisePath(root))
            return refused(path, EPERM, "A folder the survey starts from" + never);
    }
    // These text tests give the specific reason to show. The identity tests further down catch the
    // same cases when they are spelled another way.
    const bool inTrashByText =
        liesInVolumeTrash(target) || isAtOrInside(target, normalisePath(homeTrashFolder())) ||
        std::any_of(rules.trashFolders.begin(), rules.trashFolders.end(),
                    [&](const std::string& folder) { return !folder.empty() && isAtOrInside(target, folder); });
    if (inTrashByText) return refused(path, EPERM, "This is in the Trash already.");
    // "x/.." names x's parent only through the text; a removal names its item.
    const std::string_view last = lastComponent(path);
    if (last == "." || last == "..") return refused(path, EINVAL, "Only a full path can be " + verbFor(mode) + ".");

    // Links below these folders are never followed; the folders themselves
    // are where the user keeps things and may be reached through links.
    std::vector<std::string> anchors = rules.scanRoots;
    anchors.push_back(home);
    const XdgBaseDirs xdg = xdgBaseDirs();
    for (const std::string* base : {&xdg.dataHome, &xdg.configHome, &xdg.cacheHome, &xdg.stateHome})
        anchors.push_back(*base);
    const ResolveStatus status = resolveItem(path, anchors, out);
    // ELOOP with linkAt set is reported as a link that appeared below an anchor, and counts as a
    // refusal. Any other resolve error becomes a failure carrying the system's reason.
    if (status.error == ELOOP && !status.linkAt.empty()) {
        return refused(path, ELOOP,
                       path + " was not " + verbFor(mode) + ": " + status.linkAt +
                           " has become a symbolic link since it was listed.");
    }
    if (!status.resolved()) return failed(path, status.error, failureLine(target, mode, status.error));

    const FileID id = identityOf(out.item);
    // Compared on the opened item's identity, so "/x/../home/u", or a link to the home folder, is
    // caught here even after the text tests passed.
    const std::vector<FileID> kept = protectedFolders(home, rules.scanRoots);
    if (std::find(kept.begin(), kept.end(), id) != kept.end()) {
        return refused(path, EPERM,
                       "The whole disk, the home folder, the folders that hold it and the survey's own folders are "
                       "never " +
                           verbFor(mode) + ".");
    }
    if (atOrInsideATrash(out, rules.trashFolders)) return refused(path, EPERM, "This is in the Trash already.");
    return std::nullopt;
}

// What emptying the Trash gives back for the item: the blocks of each file
// whose one link it is, and the folders' own, staying on its volume and
// never following a link.
std::int64_t freedWhenEmptied(const ResolvedItem& item) {
    // A folder's own blocks always count. A file's blocks count only when this is its sole link,
    // because dropping one of several links frees nothing.
    const auto blocksOf = [](std::uint32_t links, std::uint64_t allocated, bool folder) {
        return folder || links == 1 ? static_cast<std::int64_t>(allocated) : 0;
    };
    // st_blocks is in 512-byte units; for example, 8 blocks give 4096 bytes. allocSize below is
    // added as it stands.
    if (!S_ISDIR(item.item.st_mode))
        return item.item.st_nlink == 1 ? static_cast<std::int64_t>(item.item.st_blocks) * 512 : 0;
    std::int64_t total = static_cast<std::int64_t>(item.item.st_blocks) * 512;
    DirectoryReader reader;
    // Depth-first walk over a stack of open folder descriptors instead of recursion, so deep trees
    // use heap rather than call stack.
    std::vector<Descriptor> pending;
    pending.emplace_back(openFolderAt(item.parent.get(), item.name.c_str()));
    while (!pending.empty()) {
        const Descriptor folder = std::move(pending.back());
        pending.pop_back();
        // A folder that cannot be opened or read is skipped, and its contents are not counted, so
        // the total is then low.
        if (!folder.valid() || !reader.readOpen(folder.get())) continue;
        std::vector<std::string> subfolders;
        for (const DirEntryView& entry : reader.entries()) {
            // Entries on another device are mount points: they are neither counted nor entered.
            if (entry.deviceID != item.item.st_dev) continue;
            total += blocksOf(entry.linkCount, entry.allocSize, entry.isDirectory());
            if (entry.isDirectory()) subfolders.emplace_back(entry.name);
        }
        // Names are copied out of the reader's entries first; each subfolder is then opened
        // relative to its parent's still-open descriptor.
        for (const std::string& name : subfolders) pending.emplace_back(openFolderAt(folder.get(), name.c_str()));
    }
    return total;
}

}  // namespace

std::optional<std::string> removalRefusal(const std::string& path, const RemovalRules& rules, RemovalMode mode) {
    ResolvedItem item;
    // Only refusals count here. A resolve failure returns none, because the removal itself may
    // still be tried.
    if (auto outcome = check(path, mode, rules, item); outcome && outcome->result == RemovalOutcome::Result::refused)
        return outcome->message;
    return std::nullopt;
}

RemovalOutcome removeItem(const std::string& path, RemovalMode mode, const RemovalRules& rules) {
    ResolvedItem item;
    // Both refusals and resolve failures end the removal at this point.
    if (auto outcome = check(path, mode, rules, item)) return std::move(*outcome);

    RemovalOutcome outcome;
    outcome.path = path;
    if (mode == RemovalMode::trash) {
        // Counted before the move, while the item's parent and name still lead to it.
        const std::int64_t freed = freedWhenEmptied(item);
        const TrashOutcome moved = moveResolvedToTrash(item);
        if (!moved.trashed) return failed(path, moved.error, moved.description);
        outcome.result = RemovalOutcome::Result::removed;
        outcome.trashedPath = moved.trashedPath;
        outcome.infoPath = moved.infoPath;
        outcome.freedBytes = freed;
        return outcome;
    }
    // freedBytes is kept even when the removal fails, since part of the item may already be gone.
    const RemovalReport report = removeResolved(item);
    outcome.freedBytes = report.freedBytes;
    if (report.removed) {
        outcome.result = RemovalOutcome::Result::removed;
    } else {
        outcome.result = RemovalOutcome::Result::failed;
        // When the report says not removed, its first failure's errno stands for the whole item.
        outcome.error = report.failures.front().error;
        outcome.message = report.description();
    }
    return outcome;
}

}  // namespace tolm::engine
