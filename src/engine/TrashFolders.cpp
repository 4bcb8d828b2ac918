/*
 * Decides from path text alone whether a folder is a Trash. Volume trash names match anywhere, and
 * the home trash matches under each stored spelling; the constructor computes those spellings
 * once, and holds() tests each prefix of a path in turn.
 */
#include "engine/TrashFolders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/PathText.h"
#include "engine/Trash.h"

namespace tolm::engine {

TrashFolders::TrashFolders(std::string_view home) : m_homeTrash{normalisePath(homeTrashFolder())} {
    // A survey of the home lists the trash under the home's spelling even
    // when $XDG_DATA_HOME reaches it through a link.
    char* trash = ::realpath(m_homeTrash.front().c_str(), nullptr);
    char* realHome = ::realpath(std::string(home).c_str(), nullptr);
    // If the resolved trash lies inside the resolved home, the home's own spelling is added. With
    // home /home/u resolving to /data/u, a trash at /data/u/.local/share/Trash adds
    // /home/u/.local/share/Trash.
    if (trash && realHome && isStrictlyInside(trash, realHome))
        m_homeTrash.push_back(std::string(home) + (trash + std::strlen(realHome)));
    std::free(trash);
    std::free(realHome);
}

bool TrashFolders::isVolumeTrashName(std::string_view name) {
    // 7 is the length of ".Trash-"; at least one byte must follow it, and every byte after it must
    // be a digit.
    return name == ".Trash" || (name.starts_with(".Trash-") && name.size() > 7 &&
                                name.find_first_not_of("0123456789", 7) == std::string_view::npos);
}

bool TrashFolders::isTrash(std::string_view name, std::string_view path) const {
    if (isVolumeTrashName(name)) return true;
    return std::find(m_homeTrash.begin(), m_homeTrash.end(), path) != m_homeTrash.end();
}

bool TrashFolders::holds(std::string_view path) const {
    std::size_t pos = 0;
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == '/') ++pos;
        if (pos == path.size()) break;
        const std::size_t end = std::min(path.find('/', pos), path.size());
        if (isTrash(path.substr(pos, end - pos), path.substr(0, end))) return true;
        pos = end;
    }
    return false;
}

}  // namespace tolm::engine
