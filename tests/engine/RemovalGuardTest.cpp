#include "engine/RemovalGuard.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ReclaimFixtures.h"
#include "engine/PathText.h"
#include "engine/PermanentRemover.h"
#include "engine/Trash.h"
#include "support/EnvOverride.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// A home folder reached through a symbolic link, as with /home -> /var/home:
// HOME names SCRATCH/home/user, which lives in SCRATCH/var/home/user.
struct LinkedHome {
    Scratch dir;
    std::string realHome = dir / "var/home/user";
    std::string home = dir / "home/user";
    EnvOverride env{"HOME", home};

    LinkedHome() {
        writeFile(realHome + "/keep.txt", "precious");
        makeFolders(dir / "x");
        symlink((dir / "var/home").c_str(), (dir / "home").c_str());
    }

    // Every spelling of the home folder and of the folders above it.
    std::vector<std::string> spellings() const {
        return {home,
                home + "/",
                dir / "home//user",
                dir / "home/./user",
                dir / "x/../home/user",
                dir / "/var/home/user",
                realHome,
                realHome + "/../user",
                dir / "var/home",
                dir / "var",
                dir / "home",  // the link the home folder is reached through
                dir.path(),
                dir.path() + "//",
                "/",
                "//"};
    }
};

}  // namespace

TEST(RemovalGuard, RefusesEverySpellingOfHomeAndTheFoldersAboveIt) {
    LinkedHome fixture;
    for (const std::string& path : fixture.spellings()) EXPECT_EQ(removalRefusal(path), EPERM) << path;
    EXPECT_EQ(removalRefusal(fixture.realHome + "/keep.txt"), 0);
    EXPECT_EQ(removalRefusal(fixture.dir / "x"), 0);
    EXPECT_EQ(removalRefusal(fixture.dir / "nothing-here"), 0);
    EXPECT_EQ(removalRefusal(""), EINVAL);
    EXPECT_EQ(removalRefusal("relative/path"), EINVAL);
    EXPECT_EQ(removalRefusal(fixture.dir / "x/."), EPERM);
    EXPECT_EQ(removalRefusal(fixture.dir / "x/.."), EPERM);
}

TEST(RemovalGuard, BothRemoversRefuseEverySpelling) {
    LinkedHome fixture;
    for (const std::string& path : fixture.spellings()) {
        const RemovalReport report = removePermanently(path);
        EXPECT_FALSE(report.removed) << path;
        ASSERT_EQ(report.failures.size(), 1u) << path;
        EXPECT_EQ(report.failures[0].error, EPERM) << path;
        const TrashOutcome outcome = moveToTrash(path);
        EXPECT_FALSE(outcome.trashed) << path;
        EXPECT_EQ(outcome.error, EPERM) << path;
    }
    EXPECT_EQ(readFile(fixture.realHome + "/keep.txt"), "precious");
    EXPECT_TRUE(exists(fixture.dir / "home"));
    // What lies inside the home folder is still the user's to remove.
    EXPECT_TRUE(removePermanently(fixture.realHome + "/keep.txt").removed);
}

TEST(RemovalGuard, KeptFoldersAreRefusedByIdentityNotWhatIsInside) {
    Scratch dir;
    writeFile(dir / "root/inside/file");
    symlink((dir / "root").c_str(), (dir / "alias").c_str());
    const std::vector<std::string> kept{dir / "alias/"};
    symlink((dir / "root").c_str(), (dir / "other-link").c_str());
    for (const std::string& path :
         {dir / "root", dir / "root/", dir / "alias", dir / "alias/../root", dir / "./root"}) {
        EXPECT_EQ(removalRefusal(path, kept), EPERM) << path;
        EXPECT_FALSE(moveToTrash(path, kept).trashed) << path;
        RemovalOptions options;
        options.keptFolders = kept;
        EXPECT_FALSE(removePermanently(path, options).removed) << path;
    }
    EXPECT_TRUE(exists(dir / "root/inside/file"));
    // Another link to the kept folder is not the folder: removing it removes
    // the link only.
    RemovalOptions options;
    options.keptFolders = kept;
    EXPECT_TRUE(removePermanently(dir / "other-link", options).removed);
    EXPECT_TRUE(exists(dir / "root/inside/file"));
    EXPECT_TRUE(removePermanently(dir / "root/inside", options).removed);
    EXPECT_TRUE(exists(dir / "root"));
}

// Without HOME the password database names the home folder. Only the guard
// itself is asked here: a test must never aim a remover at a real home.
TEST(RemovalGuard, UnsetHomeFallsBackToThePasswordDatabase) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string home = trimTrailingSlashes(entry->pw_dir);
    if (access(home.c_str(), F_OK) != 0) GTEST_SKIP() << "the password database's home folder does not exist";
    Scratch dir;
    // A link to the folder above the real home, so the path names the home
    // folder by a spelling that shares no text with it.
    symlink(parentFolder(home).c_str(), (dir / "above").c_str());
    const std::string alias = dir / "above/" + std::string(lastComponent(home));
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        EnvOverride unset("HOME", value);
        EXPECT_EQ(removalRefusal(home), EPERM);
        EXPECT_EQ(removalRefusal(home + "//"), EPERM);
        EXPECT_EQ(removalRefusal(alias), EPERM) << alias;
        EXPECT_EQ(removalRefusal(parentFolder(home)), EPERM);
        EXPECT_EQ(removalRefusal(dir / "above"), 0);  // a link, removed as a link
    }
}
