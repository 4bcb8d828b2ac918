#pragma once
// Which folders are a Trash, by their text: the home trash (as
// $XDG_DATA_HOME spells it, and as it lies under the home folder when that
// spelling passes through a link), and any folder named .Trash-$uid or
// .Trash (a volume's own trash, and the shared one that holds .Trash/$uid).
// What lies in a Trash was already thrown away: a survey neither offers it
// for reclaiming nor lists it among the largest files.
//
// Thread: any; immutable once built. Building resolves the home trash and
// the home folder (realpath); the questions touch nothing on disk.

#include <string>
#include <string_view>
#include <vector>

namespace tolm::engine {

class TrashFolders {
public:
    // home: the user's home folder without a trailing "/".
    explicit TrashFolders(std::string_view home);

    // Whether the folder named `name` at `path` (its full path, name last)
    // is a Trash.
    bool isTrash(std::string_view name, std::string_view path) const;
    // Whether a folder of that name is a volume's trash (.Trash-$uid, or
    // .Trash, which holds .Trash/$uid), wherever it lies.
    static bool isVolumeTrashName(std::string_view name);
    // Whether `path` (a file or a folder, absolute, with single slashes) is a
    // Trash or lies inside one.
    bool holds(std::string_view path) const;

private:
    std::vector<std::string> m_homeTrash;  // the home trash's spellings
};

}  // namespace tolm::engine
