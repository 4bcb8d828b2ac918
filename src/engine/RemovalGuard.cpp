/*
 * Decides whether a path may be removed, first by text and then by identity. The text stage
 * refuses relative paths, "." or "..", the home folder or a folder holding it, and exact kept
 * folders after normalising. The identity stage gathers the device and inode of "/", the home
 * folder's ancestors on disk, the folders its text names and the kept folders, then looks for the
 * target among them.
 */
#include "engine/RemovalGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/FileID.h"
#include "engine/PathText.h"

namespace tolm::engine {
namespace {

FileID identityOf(const struct stat& st) { return FileID{st.st_dev, static_cast<std::uint64_t>(st.st_ino)}; }

// The folder and every folder above it on disk, up to the root of the file
// system tree, walked through "..", so links in its path do not matter.
void addFolderAndAncestors(const std::string& folder, std::vector<FileID>& out) {
    int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // O_PATH descriptors are enough for fstat and openat; the walk stops after 4096 steps at most.
    for (int depth = 0; fd >= 0 && depth < 4096; ++depth) {
        struct stat st;
        if (::fstat(fd, &st) != 0) break;
        const FileID id = identityOf(st);
        if (depth > 0 && out.back() == id) break;  // ".." of "/" is "/"
        out.push_back(id);
        const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = up;
    }
    if (fd >= 0) ::close(fd);
}

void addFollowed(const std::string& path, std::vector<FileID>& out) {
    struct stat st;
    // stat follows links, so a kept folder given as a link protects its target.
    if (::stat(path.c_str(), &st) == 0) out.push_back(identityOf(st));
}

}  // namespace

int removalRefusal(const std::string& path, const std::vector<std::string>& keptFolders) {
    if (path.empty() || path.front() != '/') return EINVAL;
    const std::string_view name = lastComponent(path);
    if (name == "/" || name == "." || name == "..") return EPERM;

    const std::string target = normalisePath(path);
    const std::string home = homeFolder();
    // The text checks run before lstat, so they hold even when nothing exists at path.
    if (!home.empty() && isAtOrInside(home, target)) return EPERM;
    for (const std::string& kept : keptFolders) {
        if (!kept.empty() && normalisePath(kept) == target) return EPERM;
    }

    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return 0;  // nothing there to protect; the caller reports why

    std::vector<FileID> protectedIDs;
    addFolderAndAncestors("/", protectedIDs);
    if (!home.empty()) {
        addFolderAndAncestors(home, protectedIDs);
        // Each text parent of the normalised home is added until parentFolder gives an empty
        // string.
        for (std::string folder = normalisePath(home); !folder.empty(); folder = parentFolder(folder))
            addFollowed(folder, protectedIDs);
    }
    for (const std::string& kept : keptFolders) {
        if (!kept.empty()) addFollowed(kept, protectedIDs);
    }
    const FileID id = identityOf(st);
    // The target's identity comes from lstat, so a link named by path is compared as the link, not
    // the folder it points to.
    return std::find(protectedIDs.begin(), protectedIDs.end(), id) != protectedIDs.end() ? EPERM : 0;
}

}  // namespace tolm::engine
