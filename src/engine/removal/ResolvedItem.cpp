/*
 * Turns an absolute path into an open parent folder plus the item's stat and identity. It walks
 * down one component at a time with O_PATH descriptors from a chosen starting folder. Anchors with
 * recorded identities are verified, and the deepest one is taken as the start. A starting point
 * only moves the start deeper. folderAndAncestors and isMountRoot work on folders opened the same
 * way.
 */
#include "engine/removal/ResolvedItem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "engine/common/PathText.h"

namespace tolm::engine {
namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Opens an anchor as configured, links followed; its identity in out.
Descriptor openAnchor(const std::string& anchor, ItemIdentity& out) {
    Descriptor folder(::open(anchor.c_str(), kFolderFlags));
    if (folder.valid()) out = identityOfFolder(folder.get());
    return folder;
}

}  // namespace

ResolveStatus resolveItem(const std::string& givenPath, const std::vector<Anchor>& anchors,
                          const std::vector<std::string>& startingPoints, ResolvedItem& out) {
    if (givenPath.empty() || givenPath.front() != '/') return {EINVAL, {}};
    const std::string_view last = lastComponent(givenPath);
    // The last component is judged on the text as given, before normalising can change it.
    if (last == "/" || last == "." || last == "..") return {EINVAL, {}};
    const std::string path = normalisePath(givenPath);
    // A path that normalises to "/" has no parent folder to hold open.
    if (path == "/") return {EINVAL, {}};

    // Every recorded anchor above the item must still be the folder the
    // listing was taken under; the walk starts at the longest.
    std::string start = "/";
    Descriptor folder;
    for (const Anchor& anchor : anchors) {
        // An anchor that is not absolute, or has no recorded identity, gives nothing to verify; it
        // is skipped rather than refused.
        if (anchor.path.empty() || anchor.path.front() != '/' || !anchor.identity.recorded()) continue;
        const std::string anchorPath = normalisePath(anchor.path);
        // Only anchors strictly above the item count; an anchor equal to the path would be the
        // item itself.
        if (!isStrictlyInside(path, anchorPath)) continue;
        ItemIdentity now;
        Descriptor opened = openAnchor(anchorPath, now);
        // A folder's own entries change its change time: an anchor is
        // compared on what says which folder it is.
        if (!anchor.identity.admitsChanged(now)) return {ESTALE, anchorPath};
        // Only a strictly longer anchor wins. For "/home/u/.cache/x", anchors "/home/u" and
        // "/home/u/.cache" start the walk at the latter.
        if (anchorPath.size() > start.size()) {
            start = anchorPath;
            folder = std::move(opened);
        }
    }
    for (const std::string& given : startingPoints) {
        if (given.empty() || given.front() != '/') continue;
        const std::string point = normalisePath(given);
        // A starting point replaces the start only when it is deeper than the start chosen so far;
        // one that fails to open is skipped and does not fail the resolve.
        if (point.size() > start.size() && isStrictlyInside(path, point)) {
            Descriptor opened(::open(point.c_str(), kFolderFlags));
            if (!opened.valid()) continue;
            start = point;
            folder = std::move(opened);
        }
    }
    // When neither an anchor nor a starting point was taken, the start itself is opened, "/" by
    // default.
    if (!folder.valid()) folder.reset(::open(start.c_str(), kFolderFlags));
    if (!folder.valid()) return {errno, {}};

    // Every component between the start and the item; a link is followed
    // and the first one named.
    std::string walked = start == "/" ? std::string() : start;
    // walked is "" under "/" so that joining gives "/a", not "//a". at indexes the first component
    // after start: with start "/home/u" and path "/home/u/a/b", at is 8 and nameStart is 10.
    size_t at = start == "/" ? 1 : start.size() + 1;
    const size_t nameStart = path.rfind('/') + 1;
    out.linkAt.clear();
    while (at < nameStart) {
        const size_t end = path.find('/', at);
        const std::string component = path.substr(at, end - at);
        walked += '/';
        walked += component;
        // O_NOFOLLOW comes first so that a symbolic link is noticed rather than silently followed.
        int next = ::openat(folder.get(), component.c_str(), kFolderFlags | O_NOFOLLOW);
        // A link refused under O_NOFOLLOW shows as ELOOP or ENOTDIR. fstatat tells a link from a
        // plain file, and a plain file keeps the first error.
        if (next < 0 && (errno == ELOOP || errno == ENOTDIR)) {
            const int error = errno;
            struct stat st;
            if (::fstatat(folder.get(), component.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
                return {error, {}};
            next = ::openat(folder.get(), component.c_str(), kFolderFlags);
            // linkAt records only the first link followed, for example "/home/u/docs" when docs is
            // a link.
            if (next >= 0 && out.linkAt.empty()) out.linkAt = walked;
        }
        if (next < 0) return {errno, {}};
        folder.reset(next);
        at = end + 1;
    }

    out.name = path.substr(nameStart);
    // Not followed: a final component that is a link is read as the link itself.
    if (::fstatat(folder.get(), out.name.c_str(), &out.item, AT_SYMLINK_NOFOLLOW) != 0) return {errno, {}};
    out.identity = identityAt(folder.get(), out.name.c_str());
    // parent is moved into out only after the item has been read through it.
    out.parent = std::move(folder);
    out.path = path;
    return {};
}

bool isMountRoot(int folderFd) {
    struct statx sx;
    if (::statx(folderFd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &sx) != 0) return false;
    // The mount-root bit counts only when stx_attributes_mask says the kernel reports it;
    // otherwise the answer is false.
    return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

std::vector<FileID> folderAndAncestors(int folderFd) {
    std::vector<FileID> chain;
    Descriptor current(::openat(folderFd, ".", kFolderFlags));
    // Ends when ".." yields the same folder, at the 4096th level, or when an open or fstat fails,
    // returning what was gathered so far.
    for (int depth = 0; current.valid() && depth < 4096; ++depth) {
        struct stat st;
        if (::fstat(current.get(), &st) != 0) break;
        const FileID id = identityOf(st);
        if (!chain.empty() && chain.back() == id) break;  // ".." of "/" is "/"
        chain.push_back(id);
        current.reset(::openat(current.get(), "..", kFolderFlags));
    }
    return chain;
}

}  // namespace tolm::engine
