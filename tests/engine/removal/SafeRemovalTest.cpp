#include "engine/removal/SafeRemoval.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/common/TestHooks.h"
#include "engine/removal/FreedWhenEmptied.h"
#include "engine/removal/ListedItem.h"
#include "engine/removal/ResolvedItem.h"
#include "engine/removal/Trash.h"
#include "support/EnvOverride.h"
#include "support/ProtectedTargets.h"
#include "support/ReclaimFixtures.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// Both ways the engine removes one path.
struct Action {
    const char* name;
    RemovalMode mode;
};
constexpr Action kActions[] = {{"trash", RemovalMode::trash}, {"permanent", RemovalMode::permanent}};

}  // namespace

// Every removing action refuses the protected targets, says why, and moves
// nothing.
TEST(SafeRemoval, EveryActionRefusesTheProtectedTargets) {
    const ProtectedTargets protectedTargets;
    const std::vector<std::string> before = protectedTargets.everything();
    for (const Action& action : kActions) {
        for (const ProtectedTargets::Target& target : protectedTargets.targets) {
            SCOPED_TRACE(std::string(action.name) + " " + target.path);
            const RemovalOutcome outcome = removeItem(target.listed(), action.mode, protectedTargets.rules);
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
            EXPECT_NE(outcome.message.find(target.reason), std::string::npos) << outcome.message;
            EXPECT_EQ(protectedTargets.everything(), before);
        }
    }
    // The checks before removing say the same.
    for (const ProtectedTargets::Target& target : protectedTargets.targets)
        EXPECT_TRUE(removalRefusal(target.listed(), protectedTargets.rules)) << target.path;
}

// The Trash folder reached through a link spelled with no link on the path
// below home: the identity still says it is the Trash.
TEST(SafeRemoval, TheTrashIsRecognisedByIdentity) {
    ScratchHome fixture;
    const std::string real = fixture.above / "data";
    writeFile(real + "/Trash/files/old/file", "x");
    EnvOverride data("XDG_DATA_HOME", fixture.above / "data-link");
    symlink(real.c_str(), (fixture.above / "data-link").c_str());
    RemovalRules rules;
    rules.home = fixture.home;
    const RemovalOutcome outcome = removeItem(listedNow(real + "/Trash/files/old"), RemovalMode::permanent, rules);
    EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
    EXPECT_TRUE(exists(real + "/Trash/files/old/file"));
}

// A folder on the item's path is swapped, over and over, for a link to the
// folder above home, so that the item's path names home itself every other
// moment. Whatever the timing, nothing outside the item is touched.
TEST(SafeRemoval, ASwappedFolderOnThePathNeverRedirectsTheRemoval) {
    for (const bool dataOutsideHome : {false, true}) {
        for (const RemovalMode mode : {RemovalMode::permanent, RemovalMode::trash}) {
            SCOPED_TRACE(std::string(mode == RemovalMode::trash ? "trash" : "permanent") +
                         (dataOutsideHome ? ", data outside home" : ", data inside home"));
            ScratchHome fixture;
            const std::string& home = fixture.home;
            const std::string data = dataOutsideHome ? fixture.above / "data" : home + "/.local/share";
            makeFolders(data);
            EnvOverride dataVariable("XDG_DATA_HOME", data);
            for (int i = 0; i < 20; ++i) writeFile(home + "/precious/" + std::to_string(i), "keep");
            writeFile(fixture.above / "beside-home", "keep");
            // p/home is the item; with p swapped for a link to the folder
            // above home, the same text names home.
            makeFolders(home + "/p");
            symlink(fixture.above.path().c_str(), (home + "/p-link").c_str());
            RemovalRules rules;
            rules.home = home;

            std::atomic<bool> stop{false};
            std::thread swapper([&] {
                while (!stop.load()) {
                    renameat2(AT_FDCWD, (home + "/p").c_str(), AT_FDCWD, (home + "/p-link").c_str(), RENAME_EXCHANGE);
                }
            });
            int removed = 0;
            // Up to 2,000 attempts, or 10 s of them on a slow or loaded
            // machine: the swaps land at other moments on every run.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int attempt = 0; attempt < 2000 && std::chrono::steady_clock::now() < deadline; ++attempt) {
                // Recreate the item wherever the real p lies now.
                for (const char* name : {"/p", "/p-link"}) {
                    struct stat st;
                    if (lstat((home + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                        mkdir((home + name + "/home").c_str(), 0700);
                }
                if (removeItem(listedNow(home + "/p/home"), mode, rules).removed()) ++removed;
            }
            stop = true;
            swapper.join();
            for (int i = 0; i < 20; ++i) EXPECT_TRUE(exists(home + "/precious/" + std::to_string(i))) << i;
            EXPECT_TRUE(exists(fixture.above / "beside-home"));
            EXPECT_TRUE(exists(home));
            EXPECT_TRUE(exists(data));
            EXPECT_GT(removed, 0);
        }
    }
}

TEST(SafeRemoval, ALinkAboveTheScanRootTrashesIntoTheItemsOwnVolume) {
    ScratchHome fixture;
    const std::string volume = fixture.above / "volume";
    makeFolders(volume);
    if (geteuid() != 0 || mount("tolm-test", volume.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "needs root to mount a tmpfs";
    writeFile(volume + "/photos/shot.jpg", "jpg");
    // The scan root is a link into the other volume, as a user may add one.
    symlink((volume + "/photos").c_str(), (fixture.home + "/photos-link").c_str());
    RemovalRules rules;
    rules.home = fixture.home;
    rules.scanRoots = {fixture.home + "/photos-link"};

    const RemovalOutcome outcome =
        removeItem(listedNow(fixture.home + "/photos-link/shot.jpg"), RemovalMode::trash, rules);
    ASSERT_TRUE(outcome.removed()) << outcome.message;
    const std::string trash = volume + "/.Trash-" + std::to_string(getuid());
    EXPECT_EQ(outcome.trashedPath, trash + "/files/shot.jpg");
    EXPECT_NE(readFile(outcome.infoPath).find("\nPath=photos/shot.jpg\n"), std::string::npos)
        << readFile(outcome.infoPath);
    umount2(volume.c_str(), MNT_DETACH);
}

// A drive's trash is known by where it lies, the drive's top: it and what
// it holds are refused, while a folder of such a name elsewhere on the drive
// (a copy of another drive's) is removed like any folder.
TEST(SafeRemoval, ADrivesTrashIsRefusedAtItsTopAndAFolderOnlyNamedLikeItIsNot) {
    ScratchHome fixture;
    const std::string drive = fixture.above / "drive";
    makeFolders(drive);
    const TestMount mount = TestMount::ext4(fixture.above / "drive.img", drive);
    if (!mount.mounted()) GTEST_SKIP() << "needs a loop-mounted ext4 volume: " << mount.skipReason();
    const std::string uid = std::to_string(getuid());
    const std::string copy = drive + "/backup/stick";
    for (const std::string& folder : {drive, copy}) {
        writeFile(folder + "/.Trash-" + uid + "/files/a.iso");
        writeFile(folder + "/.Trash/" + uid + "/files/b.iso");
        ASSERT_EQ(chmod((folder + "/.Trash").c_str(), 01777), 0);
    }
    RemovalRules rules;
    rules.home = fixture.home;
    rules.scanRoots = {drive};
    const struct {
        std::string path;
        const char* refusal;  // nullptr: removed
    } cases[] = {
        {drive + "/.Trash-" + uid, "This is the Trash."},
        {drive + "/.Trash/" + uid, "This is the Trash."},
        {drive + "/.Trash-" + uid + "/files/a.iso", "This is in the Trash already."},
        {drive + "/.Trash/" + uid + "/files/b.iso", "This is in the Trash already."},
        {copy + "/.Trash-" + uid + "/files/a.iso", nullptr},
        {copy + "/.Trash-" + uid, nullptr},
        {copy + "/.Trash/" + uid, nullptr},
        {copy + "/.Trash", nullptr},
    };
    for (const Action& action : kActions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(action.name) + " " + c.path);
            if (!c.refusal) continue;
            const RemovalOutcome outcome = removeItem(listedNow(c.path), action.mode, rules);
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused);
            EXPECT_EQ(outcome.message, c.refusal);
            EXPECT_TRUE(exists(c.path));
        }
    }
    for (const auto& c : cases) {
        if (c.refusal) continue;
        const RemovalOutcome outcome = removeItem(listedNow(c.path), RemovalMode::trash, rules);
        EXPECT_TRUE(outcome.removed()) << c.path << ": " << outcome.message;
        EXPECT_FALSE(exists(c.path)) << c.path;
    }
}

TEST(SafeRemoval, FreedBytesCountOnlyBlocksWhoseLastLinkWent) {
    ScratchHome fixture;
    const std::string& home = fixture.home;
    const auto blocksOf = [](const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
    };
    for (const RemovalMode mode : {RemovalMode::permanent, RemovalMode::trash}) {
        SCOPED_TRACE(mode == RemovalMode::trash ? "trash" : "permanent");
        writeFile(home + "/item/linked", std::string(64 * 1024, 'x'));
        writeFile(home + "/item/single", std::string(64 * 1024, 'y'));
        std::filesystem::remove(home + "/kept-elsewhere");
        ASSERT_EQ(link((home + "/item/linked").c_str(), (home + "/kept-elsewhere").c_str()), 0);
        const std::int64_t expected = blocksOf(home + "/item") + blocksOf(home + "/item/single");
        RemovalRules rules;
        rules.home = home;
        const RemovalOutcome outcome = removeItem(listedNow(home + "/item"), mode, rules);
        ASSERT_TRUE(outcome.removed()) << outcome.message;
        EXPECT_EQ(outcome.freedBytes, expected);
        if (mode == RemovalMode::permanent) {
            // Its other link gone for good, the file left gives its blocks back.
            const std::int64_t alone = blocksOf(home + "/kept-elsewhere");
            EXPECT_EQ(removeItem(listedNow(home + "/kept-elsewhere"), mode, rules).freedBytes, alone);
        }
    }
}

namespace {

// A mount made inside a folder ("proj") while it is moved to the Trash, as
// an automount or a timed network mount may be: while the walk that
// measures it is under way, or once it is done.
enum class When { measuring, measured };
struct MountMadeDuringAMove {
    const char* name;
    When when;
    bool tmpfs;           // else a bind mount of Documents
    const char* mountAt;  // below the folder
};
constexpr MountMadeDuringAMove kMountsMadeDuringAMove[] = {
    {"a tmpfs on a folder already listed", When::measuring, true, "sub"},
    {"a tmpfs on a folder not listed yet", When::measuring, true, "sub/deeper"},
    {"a bind mount of Documents", When::measuring, false, "sub/docs"},
    {"a tmpfs after the measuring", When::measured, true, "sub"},
    {"a bind mount of Documents after the measuring", When::measured, false, "sub/docs"},
};

// The folder and Documents below a home of their own, and the mount made
// on demand (once), with a file of its own on a tmpfs.
struct MountMadeLater {
    const MountMadeDuringAMove& made;
    ScratchHome fixture;
    std::string folder = fixture.home + "/proj";
    std::string mountPoint = folder + "/" + made.mountAt;
    std::optional<TestMount> mounted{};

    explicit MountMadeLater(const MountMadeDuringAMove& c) : made(c) {
        writeFile(folder + "/build/out.o", "listed");
        writeFile(fixture.home + "/Documents/thesis.tex", "precious");
        makeFolders(mountPoint);
    }
    void mount() {
        if (mounted) return;
        mounted.emplace(made.tmpfs ? TestMount::tmpfs(mountPoint)
                                   : TestMount::bind(fixture.home + "/Documents", mountPoint));
        if (mounted->mounted() && made.tmpfs) writeFile(mountPoint + "/thesis.tex", "precious");
    }
};

}  // namespace

// Whether the walk that measures the folder meets the mount or it comes
// after, the folder stays where it was and the mounted drive as it was.
TEST(SafeRemoval, AMountMadeDuringAMoveToTheTrashKeepsTheFolderOut) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    for (const MountMadeDuringAMove& c : kMountsMadeDuringAMove) {
        SCOPED_TRACE(c.name);
        MountMadeLater later(c);
        RemovalRules rules;
        rules.home = later.fixture.home;
        TestHooks mountThen;
        if (c.when == When::measuring) {
            mountThen.freedFolderListed = [&](int) { later.mount(); };
        } else {
            mountThen.measuredForTheTrash = [&] { later.mount(); };
        }
        const ScopedTestHooks hooks(std::move(mountThen));

        const RemovalOutcome outcome = removeItem(listedNow(later.folder), RemovalMode::trash, rules);
        ASSERT_TRUE(later.mounted);
        if (!later.mounted->mounted()) GTEST_SKIP() << later.mounted->skipReason();
        // Carried into the Trash, the mount would outlive the test.
        if (!outcome.trashedPath.empty()) umount2((outcome.trashedPath + "/" + c.mountAt).c_str(), MNT_DETACH);

        EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
        EXPECT_EQ(outcome.error, EBUSY);
        EXPECT_EQ(outcome.message,
                  later.folder + " holds a mounted drive at " + later.mountPoint + "; unmount it first.");
        EXPECT_EQ(readFile(later.folder + "/build/out.o"), "listed");
        EXPECT_EQ(readFile(later.mountPoint + "/thesis.tex"), "precious");
        EXPECT_TRUE(listing(homeTrashFolder() + "/files").empty());
        later.mounted.reset();
        EXPECT_EQ(readFile(later.fixture.home + "/Documents/thesis.tex"), "precious");
    }
}

// The walk itself names a mount made while it walks, whether it meets the
// mount in a listing or on opening a folder listed before: it neither
// counts it nor passes over it unsaid.
TEST(SafeRemoval, TheMeasuringWalkNamesAMountMadeWhileItWalks) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    for (const MountMadeDuringAMove& c : kMountsMadeDuringAMove) {
        if (c.when != When::measuring) continue;
        SCOPED_TRACE(c.name);
        MountMadeLater later(c);
        ResolvedItem item;
        ASSERT_TRUE(resolveItem(later.folder, {}, {}, item).resolved());
        const ScopedTestHooks hooks({.freedFolderListed = [&](int) { later.mount(); }});

        const FreedFigure figure = freedWhenEmptied(item.parent.get(), item.name, item.item);
        ASSERT_TRUE(later.mounted);
        if (!later.mounted->mounted()) GTEST_SKIP() << later.mounted->skipReason();
        EXPECT_EQ(figure.mountAt, c.mountAt);
        std::int64_t files = 0;
        for (const auto& [type, tally] : totalsOf(figure.types)) files += tally.count;
        EXPECT_EQ(files, 1);  // out.o alone, none of the mount's
    }
}

// A folder whose path is longer than the system names: where it lies cannot
// be looked up in the mount table, so it cannot be checked for mounts and
// stays out of the Trash, saying why.
TEST(SafeRemoval, AFolderTooDeepToCheckForMountsStaysOutOfTheTrash) {
    ScratchHome fixture;
    const std::string& home = fixture.home;
    writeFile(home + "/Documents/thesis.tex", "precious");
    // Long names below home, made through descriptors, until the path of
    // the deepest is longer than PATH_MAX; the folder moved lies in it.
    const std::string name(200, 'L');
    Descriptor deepest(open(home.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string path = home;
    while (path.size() <= PATH_MAX) {
        ASSERT_EQ(mkdirat(deepest.get(), name.c_str(), 0755), 0);
        deepest.reset(openat(deepest.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(deepest.valid());
        path += "/" + name;
    }
    for (const char* made : {"proj", "proj/build", "proj/docs"}) ASSERT_EQ(mkdirat(deepest.get(), made, 0755), 0);
    const std::string folder = path + "/proj";
    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(deepest.get()) + "/proj";
    writeFile(viaDescriptor + "/build/out.o", "listed");
    const TestMount mounted = TestMount::bind(home + "/Documents", viaDescriptor + "/docs");
    if (!mounted.mounted()) GTEST_SKIP() << mounted.skipReason();
    RemovalRules rules;
    rules.home = home;

    const ListedItem listed{folder, identityAt(deepest.get(), "proj")};
    const RemovalOutcome outcome = removeItem(listed, RemovalMode::trash, rules);
    // Carried into the Trash, the mount would outlive the test.
    if (!outcome.trashedPath.empty()) umount2((outcome.trashedPath + "/docs").c_str(), MNT_DETACH);

    // The path takes most of the line; what follows it says why.
    EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused);
    ASSERT_TRUE(outcome.message.starts_with(folder));
    EXPECT_EQ(outcome.message.substr(folder.size()),
              " was not moved to the Trash: its path is too long to check whether a drive is mounted inside it.");
    EXPECT_EQ(readFile(viaDescriptor + "/build/out.o"), "listed");
    EXPECT_EQ(readFile(viaDescriptor + "/docs/thesis.tex"), "precious");
    EXPECT_TRUE(listing(homeTrashFolder() + "/files").empty());
}
