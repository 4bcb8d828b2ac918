#pragma once
// The folders no removal may take, whatever the spelling of the path: "/",
// the home folder, every folder that holds the home folder, and the folders
// the caller keeps (its scan roots). Both the Trash and the permanent
// remover ask it first.
//
// A target is compared by identity (device and inode, the target itself not
// followed when it is a symbolic link) against each kept folder (followed),
// so "//home", "/x/../home", a home reached through a symbolic link
// ("/home" -> "/var/home") and a home folder given by the password database
// when HOME is unset are all recognised. The folders above the home folder
// are its ancestors on disk (walked through "..") and the folders its text
// names ("/home" for HOME=/home/u even when "/home" is a link). The
// normalised text is compared as well, for a target that does not exist.
//
// Thread: any; reads the file system and the environment at each call.
// Failure: never throws.

#include <string>
#include <vector>

namespace tolm::engine {

// 0 when path may be removed; EINVAL for an empty or relative path; EPERM
// for a path whose last component is "." or "..", for "/", the home folder,
// a folder holding the home folder, and for any of keptFolders themselves
// (not what lies inside them).
int removalRefusal(const std::string& path, const std::vector<std::string>& keptFolders = {});

}  // namespace tolm::engine
