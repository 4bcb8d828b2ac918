#pragma once
// The user's own folders as xdg-user-dirs names them: Desktop, Documents,
// Downloads, Music, Pictures, Public, Templates and Videos below the home
// folder, and every folder that $XDG_CONFIG_HOME/user-dirs.dirs sets, which
// holds their localised names ("$HOME/Bilder"). Such a folder belongs to the
// user, never to an application.
//
// Thread: any; reads user-dirs.dirs (through readSmallFile) at each call.

#include <string>
#include <string_view>
#include <vector>

namespace tolm::engine {

// The folders user-dirs.dirs sets, in file order: lines XDG_<NAME>_DIR=VALUE
// whose VALUE, double-quoted or bare, is "$HOME/..." (home put in) or an
// absolute path. "$HOME" alone (a folder switched off) and anything else
// give nothing; backslash escapes are undone.
std::vector<std::string> parseUserDirs(std::string_view text, const std::string& home);

// The eight default folders below home, then those of
// configHome/user-dirs.dirs, normalised, each once; empty without a home.
std::vector<std::string> xdgUserDirs(const std::string& home, const std::string& configHome);

}  // namespace tolm::engine
