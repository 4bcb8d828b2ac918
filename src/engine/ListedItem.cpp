/*
 * Records the identity of paths as they stand now: an item by lstat, so a link is identified as
 * itself; an anchor folder by stat, following links. Failures give an empty identity rather than
 * an error.
 */
#include "engine/ListedItem.h"

#include <sys/stat.h>

#include <cstdlib>

#include "engine/XdgBaseDirs.h"

namespace tolm::engine {

FileID identityAt(const std::string& path) {
    struct stat st;
    // An empty path or a failed lstat gives a default FileID.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return {};
    return identityOf(st);
}

ListedItem listedNow(const std::string& path) { return ListedItem{path, identityAt(path)}; }

Anchor anchorNow(const std::string& path) {
    struct stat st;
    // A missing path or a non-folder keeps its path but gets an empty identity.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Anchor{path, {}};
    return Anchor{path, identityOf(st)};
}

std::vector<Anchor> userFolderAnchors(const std::string& home) {
    // The environment is read through getenv at each call; home comes first, then the four XDG
    // base folders.
    const XdgBaseDirs xdg = xdgBaseDirs([](const char* name) { return std::getenv(name); }, home);
    return existingAnchors({home, xdg.dataHome, xdg.configHome, xdg.cacheHome, xdg.stateHome});
}

std::vector<Anchor> existingAnchors(const std::vector<std::string>& folders) {
    std::vector<Anchor> anchors;
    for (const std::string& folder : folders) {
        Anchor anchor = anchorNow(folder);
        // A zero inode marks an anchor that did not resolve, so it is dropped.
        if (anchor.identity.inode != 0) anchors.push_back(std::move(anchor));
    }
    return anchors;
}

}  // namespace tolm::engine
