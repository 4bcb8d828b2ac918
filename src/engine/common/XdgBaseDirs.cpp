/*
 * Builds the four XDG base folders from a lookup and a home path. An absolute value of the
 * variable wins, with trailing slashes trimmed; otherwise the default is used, placed below the
 * home folder. The no-argument form passes in the process environment and homeFolder().
 */
#include "engine/common/XdgBaseDirs.h"

#include <cstdlib>

#include "engine/common/PathText.h"

namespace tolm::engine {

XdgBaseDirs xdgBaseDirs(const std::function<const char*(const char* name)>& lookup, const std::string& home) {
    // A home of "/" becomes an empty base so a default reads "/.config" rather than "//.config".
    const std::string base = home == "/" ? std::string() : trimTrailingSlashes(home);
    const auto resolve = [&](const char* name, const char* fallback) {
        const char* value = lookup(name);
        if (value && value[0] == '/') return trimTrailingSlashes(value);
        return home.empty() ? std::string() : base + fallback;
    };
    return XdgBaseDirs{
        resolve("XDG_DATA_HOME", "/.local/share"),
        resolve("XDG_CONFIG_HOME", "/.config"),
        resolve("XDG_CACHE_HOME", "/.cache"),
        resolve("XDG_STATE_HOME", "/.local/state"),
    };
}

XdgBaseDirs xdgBaseDirs() {
    return xdgBaseDirs([](const char* name) { return std::getenv(name); }, homeFolder());
}

}  // namespace tolm::engine
