#include "engine/removal/SafeRemoval.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/common/PathText.h"
#include "support/EnvOverride.h"
#include "support/ReclaimFixtures.h"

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

TEST(RemovalRules, RefusesEverySpellingOfHomeAndTheFoldersAboveIt) {
    LinkedHome fixture;
    for (const std::string& path : fixture.spellings()) EXPECT_TRUE(removalRefusal(path, {})) << path;
    EXPECT_FALSE(removalRefusal(fixture.realHome + "/keep.txt", {}));
    EXPECT_FALSE(removalRefusal(fixture.dir / "x", {}));
    EXPECT_FALSE(removalRefusal(fixture.dir / "nothing-here", {}));
    EXPECT_TRUE(removalRefusal("", {}));
    EXPECT_TRUE(removalRefusal("relative/path", {}));
    EXPECT_TRUE(removalRefusal(fixture.dir / "x/.", {}));
    EXPECT_TRUE(removalRefusal(fixture.dir / "x/..", {}));
}

// A screen's look before it asks reads only the text: the spellings its
// text gives away are refused, the ones only the file system knows (through
// the link) are left to the removal, which refuses them on their identity.
TEST(RemovalRules, TheLookByTextRefusesWhatTheTextSays) {
    LinkedHome fixture;
    const struct {
        std::string path;
        bool byText;
    } cases[] = {
        {fixture.home, true},
        {fixture.dir / "home//user/", true},
        {fixture.dir / "home", true},  // holds HOME by its text
        {"/", true},
        {"relative/path", true},
        {fixture.dir / "x/..", true},
        {fixture.realHome, false},
        {fixture.dir / "var/home", false},
        {fixture.realHome + "/keep.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusalByText(c.path, {}).has_value(), c.byText) << c.path;
        EXPECT_EQ(removalRefusal(c.path, {}).has_value(), c.path != fixture.realHome + "/keep.txt") << c.path;
    }
}

TEST(RemovalRules, BothRemoversRefuseEverySpelling) {
    LinkedHome fixture;
    for (const std::string& path : fixture.spellings()) {
        for (const RemovalMode mode : {RemovalMode::permanent, RemovalMode::trash}) {
            const RemovalOutcome outcome = removeItem(listedNow(path), mode, {});
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << path;
            EXPECT_EQ(outcome.error, EPERM) << path;
        }
    }
    EXPECT_EQ(readFile(fixture.realHome + "/keep.txt"), "precious");
    EXPECT_TRUE(exists(fixture.dir / "home"));
    // What lies inside the home folder is still the user's to remove.
    EXPECT_TRUE(removeItem(listedNow(fixture.realHome + "/keep.txt"), RemovalMode::permanent, {}).removed());
}

TEST(RemovalRules, KeptFoldersAreRefusedByIdentityNotWhatIsInside) {
    Scratch dir;
    writeFile(dir / "root/inside/file");
    symlink((dir / "root").c_str(), (dir / "alias").c_str());
    const std::vector<std::string> kept{dir / "alias/"};
    symlink((dir / "root").c_str(), (dir / "other-link").c_str());
    for (const std::string& path :
         {dir / "root", dir / "root/", dir / "alias", dir / "alias/../root", dir / "./root"}) {
        EXPECT_TRUE(removalRefusal(path, RemovalRules{"", kept, {}, {}})) << path;
        EXPECT_FALSE(removeItem(listedNow(path), RemovalMode::trash, RemovalRules{"", kept, {}, {}}).removed()) << path;
        EXPECT_FALSE(removeItem(listedNow(path), RemovalMode::permanent, RemovalRules{"", kept, {}, {}}).removed())
            << path;
    }
    EXPECT_TRUE(exists(dir / "root/inside/file"));
    // Another link to the kept folder is not the folder: removing it removes
    // the link only.
    const RemovalRules rules{"", kept, {}, {}};
    EXPECT_TRUE(removeItem(listedNow(dir / "other-link"), RemovalMode::permanent, rules).removed());
    EXPECT_TRUE(exists(dir / "root/inside/file"));
    EXPECT_TRUE(removeItem(listedNow(dir / "root/inside"), RemovalMode::permanent, rules).removed());
    EXPECT_TRUE(exists(dir / "root"));
}

// Without HOME the password database names the home folder. Only the guard
// itself is asked here: a test must never aim a remover at a real home.
TEST(RemovalRules, UnsetHomeFallsBackToThePasswordDatabase) {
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
        EXPECT_TRUE(removalRefusal(home, {}));
        EXPECT_TRUE(removalRefusal(home + "//", {}));
        EXPECT_TRUE(removalRefusal(alias, {})) << alias;
        EXPECT_TRUE(removalRefusal(parentFolder(home), {}));
        EXPECT_FALSE(removalRefusal(dir / "above", {}));  // a link, removed as a link
    }
}
