// A removal acts only on the item the user saw listed: the folders the
// listing was taken under must still be those folders, the item must still
// be the file or folder that was listed, and the folders that really hold the
// home folder are kept however the home is mounted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/removal/FreedWhenEmptied.h"
#include "engine/removal/ListedItem.h"
#include "engine/removal/PermanentRemover.h"
#include "engine/removal/ResolvedItem.h"
#include "engine/removal/SafeRemoval.h"
#include "engine/removal/Trash.h"
#include "support/EnvOverride.h"
#include "support/ProtectedTargets.h"
#include "support/ReclaimFixtures.h"
#include "support/SurveyHarness.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

constexpr RemovalMode kModes[] = {RemovalMode::trash, RemovalMode::permanent};

const char* nameOf(RemovalMode mode) { return mode == RemovalMode::trash ? "trash" : "permanent"; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string trashInfoPath(const std::string& info) {
    const std::string text = readFile(info);
    const size_t at = text.find("\nPath=");
    return at == std::string::npos ? std::string() : text.substr(at + 6, text.find('\n', at + 6) - at - 6);
}

}  // namespace

// A scan root on a shared disk is surveyed; then it is replaced by a link to
// the user's Documents, which holds a folder of the listed item's name. The
// removal refuses, whether or not the listing recorded the scan root.
TEST(ListedRemoval, AScanRootReplacedByALinkAfterTheSurveyIsRefused) {
    for (const RemovalMode mode : kModes) {
        for (const bool anchorRecorded : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(mode)) + (anchorRecorded ? ", root recorded" : ", root not recorded"));
            ScratchHome fixture;
            const std::string proj = fixture.above / "shared/proj";
            writeFile(proj + "/node_modules/pkg/index.js", "listed");
            writeFile(fixture.home + "/Documents/node_modules/thesis.tex", "precious");
            const ListedItem listed = listedNow(proj + "/node_modules");
            RemovalRules rules;
            rules.home = fixture.home;
            rules.scanRoots = {proj};
            if (anchorRecorded) rules.anchors = {anchorNow(proj)};

            std::filesystem::rename(proj, fixture.above / "shared/proj-moved");
            ASSERT_EQ(symlink((fixture.home + "/Documents").c_str(), proj.c_str()), 0);

            const RemovalOutcome outcome = removeItem(listed, mode, rules);
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
            EXPECT_TRUE(contains(outcome.message, "since it was listed")) << outcome.message;
            EXPECT_EQ(readFile(fixture.home + "/Documents/node_modules/thesis.tex"), "precious");
            EXPECT_TRUE(listing(homeTrashFolder()).empty());
        }
    }
}

// The XDG cache folder is replaced by a link to Documents after the listing.
TEST(ListedRemoval, AnXdgFolderReplacedByALinkIsRefused) {
    for (const RemovalMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        ScratchHome fixture;
        const std::string cache = fixture.home + "/.cache";
        EnvOverride cacheVariable("XDG_CACHE_HOME", cache);
        writeFile(cache + "/thumbnails/large/a.png", "thumb");
        writeFile(fixture.home + "/Documents/thumbnails/holiday.jpg", "precious");
        const ListedItem listed = listedNow(cache + "/thumbnails");
        RemovalRules rules;
        rules.home = fixture.home;
        rules.anchors = userFolderAnchors(fixture.home);

        std::filesystem::rename(cache, fixture.home + "/.cache-old");
        ASSERT_EQ(symlink((fixture.home + "/Documents").c_str(), cache.c_str()), 0);

        const RemovalOutcome outcome = removeItem(listed, mode, rules);
        EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
        EXPECT_EQ(outcome.message,
                  listed.path + (mode == RemovalMode::trash ? " was not moved to the Trash: " : " was not deleted: ") +
                      cache + " has changed since it was listed.");
        EXPECT_EQ(readFile(fixture.home + "/Documents/thumbnails/holiday.jpg"), "precious");
    }
}

// Another folder renamed into the listed item's place is not the item; nor
// is an item that was never given an identity.
TEST(ListedRemoval, WhatTookTheListedNameIsRefused) {
    for (const RemovalMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        ScratchHome fixture;
        const std::string item = fixture.home + "/build";
        writeFile(item + "/out.o", "listed");
        writeFile(fixture.home + "/other/keep.txt", "precious");
        const ListedItem listed = listedNow(item);
        std::filesystem::rename(item, fixture.home + "/build-moved");
        std::filesystem::rename(fixture.home + "/other", item);
        RemovalRules rules;
        rules.home = fixture.home;

        const RemovalOutcome outcome = removeItem(listed, mode, rules);
        EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused);
        EXPECT_EQ(outcome.message,
                  item + (mode == RemovalMode::trash ? " was not moved to the Trash" : " was not deleted") +
                      ": it has changed since it was listed.");
        EXPECT_EQ(readFile(item + "/keep.txt"), "precious");

        const RemovalOutcome unlisted = removeItem(ListedItem{item, {}}, mode, rules);
        EXPECT_EQ(unlisted.result, RemovalOutcome::Result::refused);
        EXPECT_EQ(readFile(item + "/keep.txt"), "precious");
    }
}

// The listed item and a sibling swap names over and over while the removal
// runs: whatever the timing, the sibling is never removed or trashed.
TEST(ListedRemoval, ASiblingSwappedIntoTheListedNameIsNeverRemoved) {
    for (const RemovalMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        ScratchHome fixture;
        const std::string& home = fixture.home;
        const std::string names[] = {home + "/item", home + "/sibling"};
        writeFile(names[1] + "/keep.txt", "precious");
        const ItemIdentity sibling = identityAt(names[1]);
        RemovalRules rules;
        rules.home = home;
        rules.anchors = userFolderAnchors(home);

        // The swapper exchanges the two names as fast as it can, except while
        // the test holds it still for a quiet attempt.
        std::atomic<bool> stop{false};
        std::atomic<bool> hold{false};
        std::atomic<bool> held{false};
        std::thread swapper([&] {
            while (!stop.load()) {
                held = hold.load();
                if (held) {
                    std::this_thread::yield();
                    continue;
                }
                renameat2(AT_FDCWD, names[0].c_str(), AT_FDCWD, names[1].c_str(), RENAME_EXCHANGE);
            }
        });
        // The sibling followed by its descriptor, wherever its name is: still
        // linked, still holding its file, never inside the Trash.
        const Descriptor siblingFd(open(names[1].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const auto siblingIntact = [&] {
            struct stat st;
            if (fstat(siblingFd.get(), &st) != 0 || st.st_nlink == 0) return false;
            char link[64];
            char where[4096] = {};
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", siblingFd.get());
            if (readlink(link, where, sizeof where - 1) <= 0 || contains(where, "/Trash/")) return false;
            return faccessat(siblingFd.get(), "keep.txt", F_OK, 0) == 0;
        };
        int removed = 0;
        bool intact = true;
        ItemIdentity listedID;
        const auto siblingNotTrashed = [&] {
            for (const std::string& entry : listing(homeTrashFolder() + "/files"))
                if (identityAt(entry) == sibling) return false;
            return true;
        };
        // Up to 2,000 attempts, or 20 s of them on a slow or loaded machine:
        // the swaps land at other moments on every run, so many short runs
        // cover what one long one would.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int attempts = 0;
        int quietAttempts = 0;
        for (int attempt = 0; attempt < 2000 && intact && std::chrono::steady_clock::now() < deadline; ++attempt) {
            ++attempts;
            // A Trash holding thousands of "item"s would make every move try
            // thousands of names first.
            if (attempt % 200 == 199) {
                intact = siblingNotTrashed();
                removePermanently(homeTrashFolder());
            }
            // With the swapper held: a fresh item, listed and put under
            // whichever name is free, unless the last one is still there.
            // held is cleared after the request, so only a swapper that has
            // seen the request (and finished any swap it was making) sets it.
            hold = true;
            held = false;
            while (!held.load()) std::this_thread::yield();
            const bool listedStillThere =
                listedID.recorded() && (identityAt(names[0]) == listedID || identityAt(names[1]) == listedID);
            if (!listedStillThere) {
                const std::string fresh = home + "/fresh";
                writeFile(fresh + "/inside", "listed");
                listedID = identityAt(fresh);
                for (const std::string& name : names) {
                    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) break;
                }
            }
            // Every tenth attempt runs with the swapper still held and the
            // item under its listed name: it must go, and only it.
            const bool quiet = attempt % 10 == 9;
            if (quiet && !(identityAt(names[0]) == listedID))
                renameat2(AT_FDCWD, names[0].c_str(), AT_FDCWD, names[1].c_str(), RENAME_EXCHANGE);
            if (!quiet) hold = false;
            const RemovalOutcome outcome = removeItem(ListedItem{names[0], listedID}, mode, rules);
            if (quiet) {
                ++quietAttempts;
                EXPECT_TRUE(outcome.removed()) << outcome.message;
                hold = false;
            }
            if (outcome.removed()) ++removed;
            intact = siblingIntact();
        }
        stop = true;
        swapper.join();
        EXPECT_TRUE(intact);
        EXPECT_TRUE(siblingIntact());
        EXPECT_GE(attempts, 100);
        EXPECT_GE(removed, quietAttempts);
        EXPECT_TRUE(siblingNotTrashed());
    }
}

// A folder reached through a link that was there when it was listed (a
// browser profile kept elsewhere) can be removed; the Trash records where it
// really lay, so it can be put back.
TEST(ListedRemoval, ALinkThatWasOnThePathWhenListedIsFollowed) {
    for (const RemovalMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        ScratchHome fixture;
        const std::string real = fixture.home + "/profiles/chrome";
        writeFile(real + "/Default/Cache/data_1", "cache");
        makeFolders(fixture.home + "/.config");
        ASSERT_EQ(symlink(real.c_str(), (fixture.home + "/.config/google-chrome").c_str()), 0);
        const ListedItem listed = listedNow(fixture.home + "/.config/google-chrome/Default/Cache");
        RemovalRules rules;
        rules.home = fixture.home;
        rules.anchors = userFolderAnchors(fixture.home);

        const RemovalOutcome outcome = removeItem(listed, mode, rules);
        ASSERT_TRUE(outcome.removed()) << outcome.message;
        EXPECT_FALSE(exists(real + "/Default/Cache"));
        EXPECT_TRUE(exists(real + "/Default"));
        if (mode == RemovalMode::trash) {
            EXPECT_EQ(trashInfoPath(outcome.infoPath), real + "/Default/Cache");
        }
    }
}

// The survey never follows a link. A folder and a file it listed, reached
// now through a link below the scan root (to where sub was moved, so they
// are the very items listed), are not where it listed them: refused, and
// the link named.
TEST(ListedRemoval, ASurveyListedItemBehindALinkBelowItsRootIsRefused) {
    for (const RemovalMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        ScratchHome fixture;
        const std::string root = fixture.home + "/proj";
        writeFile(root + "/sub/data/big.bin", "listed");
        const auto run = tolm::engine::testing::survey({root});
        ASSERT_EQ(run.root()->children.size(), 1u);
        const auto node = tolm::engine::testing::child(run.root()->children[0], "sub/data");
        ASSERT_TRUE(node);
        ASSERT_EQ(run.insights().topFiles.size(), 1u);
        const std::vector<ListedItem> items = {node->listed(), run.insights().topFiles.front().listed()};
        RemovalRules rules;
        rules.home = fixture.home;
        rules.scanRoots = {root};
        rules.anchors = {anchorNow(root)};

        const std::string moved = fixture.home + "/Documents/work";
        makeFolders(fixture.home + "/Documents");
        std::filesystem::rename(root + "/sub", moved);
        ASSERT_EQ(symlink(moved.c_str(), (root + "/sub").c_str()), 0);

        for (const ListedItem& item : items) {
            const RemovalOutcome outcome = removeItem(item, mode, rules);
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
            EXPECT_EQ(outcome.message,
                      item.path +
                          (mode == RemovalMode::trash ? " was not moved to the Trash: " : " was not deleted: ") + root +
                          "/sub has become a symbolic link since it was listed.");
        }
        EXPECT_EQ(readFile(moved + "/data/big.bin"), "listed");
        EXPECT_TRUE(listing(homeTrashFolder()).empty());
    }
}

// A link to another volume (~/drive) trashes into that volume's own trash;
// a trash folder there that is a link, or someone else's, is named as the
// reason.
TEST(ListedRemoval, AnotherVolumesTrashSaysWhyItWasRefused) {
    ScratchHome fixture;
    const std::string volume = fixture.above / "volume";
    makeFolders(volume);
    const TestMount mounted = TestMount::tmpfs(volume);
    if (!mounted.mounted()) GTEST_SKIP() << "needs root to mount a tmpfs";
    ASSERT_EQ(symlink(volume.c_str(), (fixture.home + "/drive").c_str()), 0);
    RemovalRules rules;
    rules.home = fixture.home;
    const std::string trash = volume + "/.Trash-" + std::to_string(getuid());

    writeFile(volume + "/a.txt", "a");
    const RemovalOutcome moved = removeItem(listedNow(fixture.home + "/drive/a.txt"), RemovalMode::trash, rules);
    ASSERT_TRUE(moved.removed()) << moved.message;
    EXPECT_EQ(moved.trashedPath, trash + "/files/a.txt");

    std::filesystem::remove_all(trash);
    makeFolders(volume + "/elsewhere");
    ASSERT_EQ(symlink((volume + "/elsewhere").c_str(), trash.c_str()), 0);
    writeFile(volume + "/b.txt", "b");
    const RemovalOutcome linked = removeItem(listedNow(fixture.home + "/drive/b.txt"), RemovalMode::trash, rules);
    EXPECT_FALSE(linked.removed());
    EXPECT_TRUE(contains(linked.message, trash + " is a symbolic link")) << linked.message;

    std::filesystem::remove(trash);
    makeFolders(trash);
    ASSERT_EQ(chown(trash.c_str(), getuid() + 4242, getgid()), 0);
    const RemovalOutcome foreign = removeItem(listedNow(fixture.home + "/drive/b.txt"), RemovalMode::trash, rules);
    EXPECT_FALSE(foreign.removed());
    EXPECT_TRUE(contains(foreign.message, trash + " belongs to someone else")) << foreign.message;
    EXPECT_TRUE(exists(volume + "/b.txt"));
}

// A home that is a bind mount of box/data/u: the folders that really hold it
// are refused, and removing for good never takes the home's content from
// inside a folder that holds it.
TEST(ListedRemoval, TheFoldersHoldingABindMountedHomeAreKept) {
    ScratchHome fixture;
    const std::string data = fixture.above / "box/data";
    writeFile(data + "/u/thesis.tex", "precious");
    makeFolders(data + "/u/.local/share");
    const TestMount mounted = TestMount::bind(data + "/u", fixture.home);
    if (!mounted.mounted()) GTEST_SKIP() << "needs root to bind-mount a folder";
    RemovalRules rules;
    rules.home = fixture.home;

    for (const std::string& holder : {data, fixture.above / "box"}) {
        for (const RemovalMode mode : kModes) {
            SCOPED_TRACE(holder + " " + nameOf(mode));
            const RemovalOutcome outcome = removeItem(listedNow(holder), mode, rules);
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
        }
    }
    // Past the checks, the remover itself compares every folder it enters
    // with the home's identity, and leaves the home whole.
    writeFile(data + "/other.txt", "old");
    RemovalOptions options;
    options.keep = {anchorNow(fixture.home).identity.file};
    const RemovalReport report = removePermanently(fixture.above / "box", options);
    EXPECT_FALSE(report.removed);
    EXPECT_EQ(readFile(fixture.home + "/thesis.tex"), "precious");
    EXPECT_EQ(readFile(data + "/u/thesis.tex"), "precious");
    EXPECT_FALSE(exists(data + "/other.txt"));
}

// A folder with a live mount inside (a bind mount of Documents, even on the
// same volume, or a tmpfs) stays out of the Trash: another tool's emptying
// would delete through the mount. The mount is found where the folder really
// lies, also when the listed path leads there through a link. Deleting for
// good leaves the mount alone.
TEST(ListedRemoval, AFolderHoldingAMountStaysOutOfTheTrash) {
    struct Case {
        const char* name;
        bool tmpfs;
        const char* listed;   // below home
        const char* folder;   // where the listed folder really lies, below home
        const char* mountAt;  // below the folder
    };
    const Case cases[] = {
        {"a bind mount of Documents", false, "proj", "proj", "sub/docs"},
        {"a tmpfs", true, "proj", "proj", "cache"},
        {"listed through a link", true, "link/proj", "real/proj", "deep/er/m"},
    };
    for (const Case& c : cases) {
        for (const RemovalMode mode : kModes) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(mode));
            ScratchHome fixture;
            const std::string& home = fixture.home;
            const std::string folder = home + "/" + c.folder;
            const std::string mountPoint = folder + "/" + c.mountAt;
            writeFile(folder + "/build/out.o", "listed");
            writeFile(home + "/Documents/thesis.tex", "precious");
            makeFolders(mountPoint);
            if (std::string(c.listed) != c.folder) {
                ASSERT_EQ(symlink((home + "/real").c_str(), (home + "/link").c_str()), 0);
            }
            const TestMount mounted =
                c.tmpfs ? TestMount::tmpfs(mountPoint) : TestMount::bind(home + "/Documents", mountPoint);
            if (!mounted.mounted()) GTEST_SKIP() << mounted.skipReason();
            if (c.tmpfs) writeFile(mountPoint + "/thesis.tex", "precious");
            const std::string listedPath = home + "/" + c.listed;
            RemovalRules rules;
            rules.home = home;

            const RemovalOutcome outcome = removeItem(listedNow(listedPath), mode, rules);
            // Carried into the Trash, the mount would outlive the test.
            if (!outcome.trashedPath.empty()) umount2((outcome.trashedPath + "/" + c.mountAt).c_str(), MNT_DETACH);
            EXPECT_EQ(readFile(mountPoint + "/thesis.tex"), "precious");
            if (mode == RemovalMode::trash) {
                EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
                EXPECT_EQ(outcome.error, EBUSY);
                EXPECT_EQ(outcome.message,
                          listedPath + " holds a mounted drive at " + mountPoint + "; unmount it first.");
                EXPECT_EQ(readFile(folder + "/build/out.o"), "listed");
                EXPECT_TRUE(listing(homeTrashFolder() + "/files").empty());
            } else {
                EXPECT_FALSE(outcome.removed());
                EXPECT_FALSE(exists(folder + "/build"));
            }
            if (!c.tmpfs) {
                EXPECT_EQ(readFile(home + "/Documents/thesis.tex"), "precious");
            }
        }
    }
}

// A mount made through another view of the folder (a bind mount of the
// folder holding it) hangs inside the folder all the same.
TEST(ListedRemoval, AMountMadeThroughAnotherViewOfTheFolderCounts) {
    ScratchHome fixture;
    const std::string work = fixture.home + "/work";
    const std::string view = fixture.above / "view";
    writeFile(work + "/proj/build/out.o", "listed");
    makeFolders(work + "/proj/m");
    makeFolders(view);
    const TestMount shown = TestMount::bind(work, view);
    if (!shown.mounted()) GTEST_SKIP() << shown.skipReason();
    const TestMount stick = TestMount::tmpfs(view + "/proj/m");
    if (!stick.mounted()) GTEST_SKIP() << stick.skipReason();
    RemovalRules rules;
    rules.home = fixture.home;

    const RemovalOutcome outcome = removeItem(listedNow(work + "/proj"), RemovalMode::trash, rules);
    EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
    EXPECT_EQ(outcome.message, work + "/proj holds a mounted drive at " + view + "/proj/m; unmount it first.");
    EXPECT_EQ(readFile(work + "/proj/build/out.o"), "listed");
}

// The figure of a Trash move holds no descriptor per waiting folder: a wide
// folder under a low limit of open files, and a deep one with a tight bound,
// both count every block.
TEST(ListedRemoval, TheFreedFigureNeedsNoDescriptorPerFolder) {
    Scratch dir;
    const auto blocksBelow = [](const std::string& folder) {
        std::int64_t total = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            struct stat st;
            if (lstat(entry.path().c_str(), &st) == 0) total += static_cast<std::int64_t>(st.st_blocks) * 512;
        }
        struct stat st;
        lstat(folder.c_str(), &st);
        return total + static_cast<std::int64_t>(st.st_blocks) * 512;
    };
    const auto figureOf = [](const std::string& path, const FreedWalkOptions& options) {
        ResolvedItem item;
        EXPECT_TRUE(resolveItem(path, {}, {}, item).resolved());
        return freedWhenEmptied(item.parent.get(), item.name, item.item, options);
    };

    const std::string wide = dir / "wide";
    for (int i = 0; i < 400; ++i) writeFile(wide + "/f" + std::to_string(i) + "/data", std::string(100, 'x'));
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit low = saved;
    low.rlim_cur = 128;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    const FreedFigure wideFigure = figureOf(wide, {});
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_TRUE(wideFigure.complete);
    EXPECT_EQ(wideFigure.bytes, blocksBelow(wide));

    std::string deep = dir / "deep";
    for (int level = 0; level < 200; ++level) deep += "/d";
    writeFile(deep + "/bottom", std::string(5000, 'y'));
    writeFile(dir / "deep/d/side/file", std::string(5000, 'z'));
    const FreedFigure deepFigure = figureOf(dir / "deep", FreedWalkOptions{3});
    EXPECT_TRUE(deepFigure.complete);
    EXPECT_EQ(deepFigure.bytes, blocksBelow(dir / "deep"));

    // Swapped since it was resolved: nothing counted, and said so.
    ResolvedItem item;
    ASSERT_TRUE(resolveItem(wide, {}, {}, item).resolved());
    std::filesystem::rename(wide, dir / "wide-moved");
    makeFolders(wide);
    const FreedFigure changed = freedWhenEmptied(item.parent.get(), item.name, item.item);
    EXPECT_FALSE(changed.complete);
    EXPECT_EQ(changed.bytes, 0);
}

// What emptying gives back for a folder moved to the Trash: a file whose
// every link lies inside it counts once; one linked from outside counts
// nothing; a mount inside (a bind mount of the same volume) is not entered.
TEST(ListedRemoval, TheFreedFigureCountsWhatEveryLinkLeavesAndStopsAtMounts) {
    Scratch dir;
    const auto blocks = [](const std::string& path) {
        struct stat st;
        EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
        return static_cast<std::int64_t>(st.st_blocks) * 512;
    };
    const auto figureOf = [](const std::string& path) {
        ResolvedItem item;
        EXPECT_TRUE(resolveItem(path, {}, {}, item).resolved());
        return freedWhenEmptied(item.parent.get(), item.name, item.item);
    };
    constexpr size_t kMB = 1'000'000;

    // Both links of a 4 MB file inside, beside a 2 MB file: 6 MB comes back.
    const std::string item = dir / "item";
    writeFile(item + "/alone.bin", std::string(2 * kMB, 'a'));
    writeFile(item + "/one/twin.bin", std::string(4 * kMB, 't'));
    makeFolders(item + "/two");
    ASSERT_EQ(link((item + "/one/twin.bin").c_str(), (item + "/two/twin.bin").c_str()), 0);
    // Three links, one of them outside: nothing comes back.
    writeFile(dir / "kept.bin", std::string(kMB, 'k'));
    ASSERT_EQ(link((dir / "kept.bin").c_str(), (item + "/kept-a.bin").c_str()), 0);
    ASSERT_EQ(link((dir / "kept.bin").c_str(), (item + "/two/kept-b.bin").c_str()), 0);
    const std::int64_t folders = blocks(item) + blocks(item + "/one") + blocks(item + "/two");
    const FreedFigure linked = figureOf(item);
    EXPECT_TRUE(linked.complete);
    EXPECT_EQ(linked.bytes, folders + blocks(item + "/alone.bin") + blocks(item + "/one/twin.bin"));

    // A 1 MB folder holding a bind mount of a 5 MB one on the same volume.
    const std::string small = dir / "small";
    writeFile(small + "/data.bin", std::string(kMB, 's'));
    makeFolders(small + "/mnt");
    writeFile(dir / "big/data.bin", std::string(5 * kMB, 'b'));
    const std::int64_t smallOwn = blocks(small) + blocks(small + "/data.bin");
    const TestMount mounted = TestMount::bind(dir / "big", small + "/mnt");
    if (!mounted.mounted()) GTEST_SKIP() << mounted.skipReason();
    const FreedFigure withMount = figureOf(small);
    EXPECT_TRUE(withMount.complete);
    EXPECT_EQ(withMount.bytes, smallOwn);
}

// The anchors of a listing are the folders that exist, in the order given,
// each with the identity of the folder a link leads to.
TEST(ListedRemoval, AnchorsAreTakenOfTheFoldersThatExist) {
    ScratchHome fixture;
    const std::string real = fixture.home + "/real";
    const std::string link = fixture.home + "/link";
    makeFolders(real);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    const std::vector<Anchor> anchors = existingAnchors({link, fixture.home + "/missing", "", fixture.home});
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0].path, link);
    EXPECT_EQ(anchors[0].identity, identityAt(real));
    EXPECT_EQ(anchors[1], anchorNow(fixture.home));
    EXPECT_TRUE(existingAnchors({}).empty());
}
