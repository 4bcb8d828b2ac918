/*
 * Reads the identities a listing records at this moment. An item's identity is taken with its last
 * component not followed. An anchor folder's identity is taken by opening it with O_PATH, links
 * followed. The home and XDG base folders become anchors, and any folder that cannot be read is
 * dropped.
 */
#include "engine/removal/ListedItem.h"

#include <fcntl.h>

#include <cstdlib>

#include "engine/common/Descriptor.h"
#include "engine/common/XdgBaseDirs.h"

namespace tolm::engine {

ItemIdentity identityAt(const std::string& path) {
    // An empty path gives the default, unrecorded identity without touching the file system.
    if (path.empty()) return {};
    return identityAt(AT_FDCWD, path.c_str());
}

ListedItem listedNow(const std::string& path) { return ListedItem{path, identityAt(path)}; }

Anchor anchorNow(const std::string& path) {
    // Opened as a removal opens its anchors (ResolvedItem.cpp), links followed.
    const Descriptor folder(path.empty() ? -1 : ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened keeps its path but gets a default identity, which
    // existingAnchors then drops.
    if (!folder.valid()) return Anchor{path, {}};
    return Anchor{path, identityOfFolder(folder.get())};
}

std::vector<Anchor> userFolderAnchors(const std::string& home) {
    const XdgBaseDirs xdg = xdgBaseDirs([](const char* name) { return std::getenv(name); }, home);
    return existingAnchors({home, xdg.dataHome, xdg.configHome, xdg.cacheHome, xdg.stateHome});
}

std::vector<Anchor> existingAnchors(const std::vector<std::string>& folders) {
    std::vector<Anchor> anchors;
    for (const std::string& folder : folders) {
        Anchor anchor = anchorNow(folder);
        // Only recorded identities are kept, so a missing XDG folder or an empty path adds no
        // anchor.
        if (anchor.identity.recorded()) anchors.push_back(std::move(anchor));
    }
    return anchors;
}

}  // namespace tolm::engine
