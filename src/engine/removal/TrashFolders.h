#pragma once
// The Trash folders Tolm knows: the home trash ($XDG_DATA_HOME/Trash) and,
// for each other volume a scan root lies on, the trash at that volume's top
// folder, where a move to the Trash from that volume goes (Trash.h):
// $topdir/.Trash-$uid, and $topdir/.Trash/$uid in a shared .Trash. The
// survey leaves out exactly these, and the Trash row measures and empties
// exactly these. Each is known by its identity, looked up once when found: a
// folder of such a name anywhere else is an ordinary folder.
//
// A volume's trash counts only as a move to the Trash would use it: a real
// folder (no link), this user's; a shared .Trash must be a real folder with
// its sticky bit set. "Other" volumes are those neither the home trash nor
// the home folder lies on: what is moved to the Trash from those two goes to
// the home trash.
//
// Thread: any; immutable once found. find() reads the file system (a few
// stat calls per scan root, climbing ".." to its volume's top); the
// questions touch nothing on disk.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/FileID.h"

namespace tolm::engine {

class TrashFolders {
public:
    struct Folder {
        // The home trash as the environment names it (it may not exist yet:
        // then its identity is unset); a volume's from its top folder, as the
        // kernel names that.
        std::string path;
        FileID identity;
        bool home = false;  // the home trash, whose path is followed like any configured location
    };

    // None: nothing is a Trash.
    TrashFolders() = default;

    // The home trash, then the trash at the top of each other volume that
    // one of scanRoots (links followed, as the survey follows a root) lies
    // on, each once.
    static TrashFolders find(const std::vector<std::string>& scanRoots);

    const std::vector<Folder>& folders() const { return m_folders; }

    // Whether the folder listed with inode in a folder of device is one of
    // them. Cheap: the survey asks it for every subfolder.
    bool isTrash(dev_t device, std::uint64_t inode) const {
        for (const FileID& id : m_identities) {
            if (id.inode == inode && id.device == device) return true;
        }
        return false;
    }

private:
    std::vector<Folder> m_folders;
    std::vector<FileID> m_identities;  // of the folders that exist
};

}  // namespace tolm::engine
