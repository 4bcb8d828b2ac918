/*
 * Checks how the four XDG base directories are chosen: a variable's value if it is absolute, with
 * trailing slashes trimmed, otherwise the home folder joined with a fixed default. The resolve
 * helper passes a map in place of the environment through xdgBaseDirs' lookup argument, so the
 * table tests read no process state; the last test reads the real environment with a temporary
 * home.
 */
#include "engine/common/XdgBaseDirs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/EnvOverride.h"
#include "support/TempHome.h"

using namespace tolm::engine;

namespace {

// The lookup returns null for names not in the map, as getenv does for unset variables; the
// returned pointers stay valid while the map is alive, which covers the whole call.
XdgBaseDirs resolve(const std::map<std::string, std::string>& env, const std::string& home = "/home/u") {
    return xdgBaseDirs(
        [&env](const char* name) -> const char* {
            const auto found = env.find(name);
            return found == env.end() ? nullptr : found->second.c_str();
        },
        home);
}

}  // namespace

TEST(XdgBaseDirs, AbsoluteValuesElseTheDefaults) {
    const XdgBaseDirs defaults = resolve({});
    EXPECT_EQ(defaults.dataHome, "/home/u/.local/share");
    EXPECT_EQ(defaults.configHome, "/home/u/.config");
    EXPECT_EQ(defaults.cacheHome, "/home/u/.cache");
    EXPECT_EQ(defaults.stateHome, "/home/u/.local/state");

    const XdgBaseDirs given = resolve(
        {{"XDG_DATA_HOME", "/d/"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_CACHE_HOME", "/k//"}, {"XDG_STATE_HOME", "/s"}});
    EXPECT_EQ(given.dataHome, "/d");
    EXPECT_EQ(given.configHome, "/c");
    EXPECT_EQ(given.cacheHome, "/k");
    EXPECT_EQ(given.stateHome, "/s");

    // Relative and empty values are not base directories.
    const XdgBaseDirs ignored = resolve({{"XDG_DATA_HOME", "relative"},
                                         {"XDG_CONFIG_HOME", ""},
                                         {"XDG_CACHE_HOME", "~/.cache"},
                                         {"XDG_STATE_HOME", "./state"}});
    EXPECT_EQ(ignored.dataHome, defaults.dataHome);
    EXPECT_EQ(ignored.configHome, defaults.configHome);
    EXPECT_EQ(ignored.cacheHome, defaults.cacheHome);
    EXPECT_EQ(ignored.stateHome, defaults.stateHome);

    // The home folder is trimmed before joining, so "/" gives "/.config" and not "//.config". An
    // empty home gives an empty default, yet an absolute variable is still used without it.
    EXPECT_EQ(resolve({}, "/home/u/").configHome, "/home/u/.config");
    EXPECT_EQ(resolve({}, "/").configHome, "/.config");
    EXPECT_EQ(resolve({}, "").configHome, "");
    EXPECT_EQ(resolve({{"XDG_CONFIG_HOME", "/c"}}, "").configHome, "/c");
}

TEST(XdgBaseDirs, ReadsTheEnvironment) {
    const std::string home = tolm::test::tempHome();
    // The relative state value set in the real environment is ignored, so the state home falls
    // back to the temporary home's default like the other three.
    tolm::test::EnvOverride state("XDG_STATE_HOME", "not/absolute");
    const XdgBaseDirs dirs = xdgBaseDirs();
    EXPECT_EQ(dirs.dataHome, home + "/.local/share");
    EXPECT_EQ(dirs.configHome, home + "/.config");
    EXPECT_EQ(dirs.cacheHome, home + "/.cache");
    EXPECT_EQ(dirs.stateHome, home + "/.local/state");
}
