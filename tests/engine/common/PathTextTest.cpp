/*
 * Checks the path-text helpers on strings alone: normalising, whole-component containment,
 * trimming and splitting, and where the home folder is taken from. Each table case runs one
 * function on its input, and the normalisation cases also check that every output counts as normal
 * and that an input counts as normal only when normalising leaves it unchanged. Only the
 * home-folder test reads the process: its environment and the password database.
 */
#include "engine/common/PathText.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "support/EnvOverride.h"

using namespace tolm::engine;

using tolm::test::EnvOverride;

TEST(PathText, NormalisesDotsDotDotsAndRepeatedSlashes) {
    const struct {
        const char* given;
        const char* normal;
    } cases[] = {
        {"", ""},
        {"/", "/"},
        {"//", "/"},
        {"/a/b/", "/a/b"},
        {"/a//b///c", "/a/b/c"},
        {"/a/./b/.", "/a/b"},
        {"/a/x/../b", "/a/b"},
        {"/a/b/../..", "/"},
        {"/../a", "/a"},
        {"/a/../../b", "/b"},
        {"a/./b", "a/b"},
        {"a/..", "."},
        {"../a/../../b", "../../b"},
        {".", "."},
        {"/a/.hidden/..x", "/a/.hidden/..x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalisePath(c.given), c.normal) << c.given;
        EXPECT_TRUE(isNormalPath(c.normal)) << c.normal;
        // A given string is normal exactly when it equals its normal form: "/a/b/" normalises to
        // "/a/b", so it is not normal, while "/" and "." are.
        EXPECT_EQ(isNormalPath(c.given), std::string(c.given) == c.normal) << c.given;
    }
}

// Both sides are normalised and compared component by component: "/a/bc" starts with the text
// "/a/b" yet is not inside it, "/a/x/../b" is at "/a/b", and "/a/b/.." is "/a", outside it. An
// empty path or folder contains nothing, and a relative path is not inside "/".
TEST(PathText, AtOrInsideComparesWholeComponents) {
    const struct {
        const char* path;
        const char* folder;
        bool atOrInside;
        bool strictlyInside;
    } cases[] = {
        {"/a/b", "/a/b", true, false},      {"/a/b/c", "/a/b", true, true},
        {"/a/bc", "/a/b", false, false},    {"/a", "/a/b", false, false},
        {"/a/b/c", "/a/b/", true, true},    {"/a//b/./c", "/a/b", true, true},
        {"/a/x/../b", "/a/b", true, false}, {"/a/b/..", "/a/b", false, false},
        {"/anything", "/", true, true},     {"/", "/", true, false},
        {"/", "//", true, false},           {"relative/x", "/", false, false},
        {"/a", "", false, false},           {"", "/a", false, false},
        {"a/b", "a", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAtOrInside(c.path, c.folder), c.atOrInside) << c.path << " in " << c.folder;
        EXPECT_EQ(isStrictlyInside(c.path, c.folder), c.strictlyInside) << c.path << " in " << c.folder;
    }
}

TEST(PathText, TrimsParentsAndLastComponents) {
    EXPECT_EQ(trimTrailingSlashes("/a/b//"), "/a/b");
    EXPECT_EQ(trimTrailingSlashes("///"), "/");
    EXPECT_EQ(trimTrailingSlashes(""), "");
    EXPECT_EQ(withoutTrailingSlashes("x/"), "x");
    EXPECT_EQ(parentFolder("/a/b/"), "/a");
    EXPECT_EQ(parentFolder("/a"), "/");
    // "/" has no parent and neither has a bare name: both give the empty string.
    EXPECT_EQ(parentFolder("/"), "");
    EXPECT_EQ(parentFolder("a"), "");
    EXPECT_EQ(lastComponent("/a/b/"), "b");
    // The root's last component is the root itself, not an empty name.
    EXPECT_EQ(lastComponent("/"), "/");
    EXPECT_EQ(lastComponent("name"), "name");
}

TEST(PathText, HomeFolderFromTheEnvironmentElseThePasswordDatabase) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // The database entry is trimmed like the environment value, so the fallback compares equal
    // whatever trailing slashes it holds.
    const std::string fromDatabase = trimTrailingSlashes(entry->pw_dir);
    {
        EnvOverride home("HOME", "/some/where//");
        EXPECT_EQ(homeFolder(), "/some/where");
    }
    // Unset, empty and relative HOME values all fall back to the database; a null value stands for
    // an unset variable, as the message shows.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        EnvOverride home("HOME", unusable);
        EXPECT_EQ(homeFolder(), fromDatabase) << (unusable ? unusable : "(unset)");
    }
}
