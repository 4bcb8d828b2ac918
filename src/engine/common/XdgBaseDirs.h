#pragma once
// The XDG base directories of the user: where applications keep their data,
// settings, caches and state. A variable counts only when it holds an
// absolute path; otherwise its default below the home folder applies
// (~/.local/share, ~/.config, ~/.cache, ~/.local/state). Trailing slashes
// are dropped. Without a home folder a default is empty.
//
// Thread: any; read anew at each call, nothing is created.

#include <functional>
#include <string>

namespace tolm::engine {

struct XdgBaseDirs {
    std::string dataHome;    // XDG_DATA_HOME
    std::string configHome;  // XDG_CONFIG_HOME
    std::string cacheHome;   // XDG_CACHE_HOME
    std::string stateHome;   // XDG_STATE_HOME
};

// From the environment, with homeFolder() (PathText.h) for the defaults.
XdgBaseDirs xdgBaseDirs();

// The same rule over any lookup (a null or empty value counts as unset).
XdgBaseDirs xdgBaseDirs(const std::function<const char*(const char* name)>& lookup, const std::string& home);

}  // namespace tolm::engine
