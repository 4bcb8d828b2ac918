/*
 * Resolves an absolute path to an open parent folder plus a name. The path is checked and
 * normalised, the longest anchor holding it by text is opened with links followed, and each later
 * folder component is opened with O_NOFOLLOW, one step at a time. The item itself is then
 * examined, not followed, relative to that parent.
 */
#include "engine/ResolvedItem.h"

#include <fcntl.h>

#include <cerrno>
#include <string_view>

#include "engine/PathText.h"

namespace tolm::engine {
namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The anchor that holds path by its text, the longest of them; "/" when none.
std::string anchorOf(const std::string& path, const std::vector<std::string>& anchors) {
    // Starting from "/" means only anchors longer than one character can win; relative anchors are
    // skipped.
    std::string best = "/";
    for (const std::string& given : anchors) {
        if (given.empty() || given.front() != '/') continue;
        std::string anchor = normalisePath(given);
        // Strictly inside: with anchors "/home" and "/home/u", "/home/u/a" picks "/home/u", but
        // "/home/u" itself picks "/home".
        if (anchor.size() > best.size() && isStrictlyInside(path, anchor)) best = std::move(anchor);
    }
    return best;
}

}  // namespace

ResolveStatus resolveItem(const std::string& givenPath, const std::vector<std::string>& anchors, ResolvedItem& out) {
    if (givenPath.empty() || givenPath.front() != '/') return {EINVAL, {}};
    const std::string_view last = lastComponent(givenPath);
    if (last == "/" || last == "." || last == "..") return {EINVAL, {}};
    const std::string path = normalisePath(givenPath);
    // Normalising can still collapse the path to "/", which has no parent to hold.
    if (path == "/") return {EINVAL, {}};

    const std::string anchor = anchorOf(path, anchors);
    Descriptor folder(::open(anchor.c_str(), kFolderFlags));
    if (!folder.valid()) return {errno, {}};

    // Every component between the anchor and the item, none followed.
    std::string walked = anchor == "/" ? std::string() : anchor;
    // For "/home/u/a/b" under "/home/u": at is 8 and nameStart is 10, so only "a" is walked and
    // the name is "b".
    size_t at = anchor == "/" ? 1 : anchor.size() + 1;
    const size_t nameStart = path.rfind('/') + 1;
    while (at < nameStart) {
        const size_t end = path.find('/', at);
        const std::string component = path.substr(at, end - at);
        walked += '/';
        walked += component;
        const int next = ::openat(folder.get(), component.c_str(), kFolderFlags | O_NOFOLLOW);
        if (next < 0) {
            // errno is saved first because fstatat may overwrite it.
            const int error = errno;
            struct stat st;
            // A component that is a link is reported as ELOOP with the path walked so far,
            // whatever error openat gave.
            if (::fstatat(folder.get(), component.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                return {ELOOP, walked};
            return {error, {}};
        }
        // reset closes the previous folder, so only one descriptor is held during the walk.
        folder.reset(next);
        at = end + 1;
    }

    out.name = path.substr(nameStart);
    // On failure out keeps the name but no parent.
    if (::fstatat(folder.get(), out.name.c_str(), &out.item, AT_SYMLINK_NOFOLLOW) != 0) return {errno, {}};
    out.parent = std::move(folder);
    out.path = path;
    return {};
}

std::vector<FileID> folderAndAncestors(int folderFd) {
    std::vector<FileID> chain;
    Descriptor current(::openat(folderFd, ".", kFolderFlags));
    for (int depth = 0; current.valid() && depth < 4096; ++depth) {
        struct stat st;
        if (::fstat(current.get(), &st) != 0) break;
        const FileID id = identityOf(st);
        if (!chain.empty() && chain.back() == id) break;  // ".." of "/" is "/"
        chain.push_back(id);
        // openat reads the old descriptor before reset closes it; the loop ends when ".." returns
        // the same folder, which happens at the root.
        current.reset(::openat(current.get(), "..", kFolderFlags));
    }
    return chain;
}

}  // namespace tolm::engine
