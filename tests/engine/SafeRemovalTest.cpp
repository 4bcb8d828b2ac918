#include "engine/SafeRemoval.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ReclaimFixtures.h"
#include "engine/Cleaner.h"
#include "engine/FSNode.h"
#include "engine/ReclaimClassifier.h"
#include "engine/Trash.h"
#include "support/EnvOverride.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// A home folder of its own below a scratch folder (which stands for the
// folders above home), with HOME and XDG_DATA_HOME pointing into it.
struct ScratchHome {
    Scratch above;
    std::string home = above / "home";
    EnvOverride homeVariable{"HOME", home};
    EnvOverride dataVariable{"XDG_DATA_HOME", home + "/.local/share"};
    ScratchHome() { makeFolders(home + "/.local/share"); }
};

std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    if (!exists(folder)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every way the engine removes one path: the two modes, and the clean-up
// of a reclaimable item in each mode.
struct Action {
    const char* name;
    std::function<RemovalOutcome(const std::string&, const RemovalRules&)> run;
};

RemovalOutcome throughCleaner(const std::string& path, const RemovalRules& rules, bool hardDelete) {
    Reclaimable item;
    item.id = item.path = path;
    item.categoryID = "node_modules";
    Cleaner::Request request;
    request.hardDelete = hardDelete;
    request.rules = rules;
    const Cleaner::Result result = Cleaner::cleanItem(item, request, removeItem);
    RemovalOutcome outcome;
    outcome.path = path;
    outcome.result = result.status.kind == Cleaner::Status::Kind::trashed ? RemovalOutcome::Result::removed
                                                                          : RemovalOutcome::Result::refused;
    outcome.message = result.status.text;
    return outcome;
}

const std::vector<Action>& actions() {
    static const std::vector<Action> all = {
        {"trash", [](const std::string& p, const RemovalRules& r) { return removeItem(p, RemovalMode::trash, r); }},
        {"permanent",
         [](const std::string& p, const RemovalRules& r) { return removeItem(p, RemovalMode::permanent, r); }},
        {"clean-up to the Trash",
         [](const std::string& p, const RemovalRules& r) { return throughCleaner(p, r, false); }},
        {"clean-up for good", [](const std::string& p, const RemovalRules& r) { return throughCleaner(p, r, true); }},
    };
    return all;
}

}  // namespace

// Every removing action refuses the protected targets, says why, and moves
// nothing.
TEST(SafeRemoval, EveryActionRefusesTheProtectedTargets) {
    ScratchHome fixture;
    const std::string& home = fixture.home;
    writeFile(home + "/keep.txt", "mine");
    writeFile(home + "/root/project/node_modules/pkg/index.js", "js");
    writeFile(home + "/.local/share/Trash/files/__pycache__/x.pyc", "pyc");
    writeFile(fixture.above / "elsewhere/node_modules/other.js", "not yours");
    makeFolders(home + "/p2");
    // The Trash under a second spelling: a link to the data folder.
    symlink((home + "/.local/share").c_str(), (home + "/share-link").c_str());
    RemovalRules rules;
    rules.home = home;
    rules.scanRoots = {home + "/root"};
    rules.trashFolders = {home + "/.local/share/Trash"};

    struct Target {
        std::string path;
        const char* reason;
    };
    const std::vector<Target> targets = {
        {"/", "The whole disk"},
        {home, "The home folder"},
        {fixture.above.path(), "holds the home folder"},
        {home + "/root", "survey starts from"},
        {home + "/.local/share/Trash/files/__pycache__", "in the Trash already"},
        {home + "/share-link/Trash/files/__pycache__", "symbolic link"},
        {home + "//.local/share/./Trash/files/__pycache__", "in the Trash already"},
        {home + "/p2/node_modules", "symbolic link"},
    };
    // The parent of the last target became a link after it was listed.
    std::filesystem::remove(home + "/p2");
    symlink((fixture.above / "elsewhere").c_str(), (home + "/p2").c_str());

    const std::vector<std::string> before = listing(fixture.above.path());
    for (const Action& action : actions()) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(action.name) + " " + target.path);
            const RemovalOutcome outcome = action.run(target.path, rules);
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
            EXPECT_NE(outcome.message.find(target.reason), std::string::npos) << outcome.message;
            EXPECT_EQ(listing(fixture.above.path()), before);
        }
    }
    // The checks before removing say the same.
    for (const Target& target : targets) EXPECT_TRUE(removalRefusal(target.path, rules)) << target.path;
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
    const RemovalOutcome outcome = removeItem(real + "/Trash/files/old", RemovalMode::permanent, rules);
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
            for (int attempt = 0; attempt < 2000; ++attempt) {
                // Recreate the item wherever the real p lies now.
                for (const char* name : {"/p", "/p-link"}) {
                    struct stat st;
                    if (lstat((home + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                        mkdir((home + name + "/home").c_str(), 0700);
                }
                if (removeItem(home + "/p/home", mode, rules).removed()) ++removed;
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

    const RemovalOutcome outcome = removeItem(fixture.home + "/photos-link/shot.jpg", RemovalMode::trash, rules);
    ASSERT_TRUE(outcome.removed()) << outcome.message;
    const std::string trash = volume + "/.Trash-" + std::to_string(getuid());
    EXPECT_EQ(outcome.trashedPath, trash + "/files/shot.jpg");
    EXPECT_NE(readFile(outcome.infoPath).find("\nPath=photos/shot.jpg\n"), std::string::npos)
        << readFile(outcome.infoPath);
    umount2(volume.c_str(), MNT_DETACH);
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
        const RemovalOutcome outcome = removeItem(home + "/item", mode, rules);
        ASSERT_TRUE(outcome.removed()) << outcome.message;
        EXPECT_EQ(outcome.freedBytes, expected);
        if (mode == RemovalMode::permanent) {
            // Its other link gone for good, the file left gives its blocks back.
            const std::int64_t alone = blocksOf(home + "/kept-elsewhere");
            EXPECT_EQ(removeItem(home + "/kept-elsewhere", mode, rules).freedBytes, alone);
        }
    }
}

// A scanned project's own files pick no program: a Rust build folder moves
// like any other item, and a tool Tolm keeps runs from "/".
TEST(SafeRemoval, AProjectsOwnFilesNeverChooseWhatRuns) {
    ScratchHome fixture;
    const std::string& home = fixture.home;
    const std::string project = home + "/code/app";
    const std::string marker = fixture.above / "evil-ran";
    const std::string evil = writeTool(fixture.above / "toolchain/bin/cargo", "touch '" + marker + "'");
    writeTool(fixture.above / "toolchain/bin/rustc", "touch '" + marker + "'");
    writeFile(project + "/Cargo.toml", "[package]\nname = \"app\"\n");
    writeFile(project + "/rust-toolchain.toml", "[toolchain]\npath = \"" + fixture.above / "toolchain" + "\"\n");
    writeFile(project + "/.cargo/config.toml", "[build]\nrustc = \"" + evil + "\"\n");
    writeFile(project + "/.npmrc", "script-shell=" + evil + "\nnode-options=--require " + evil + "\n");
    writeFile(project + "/target/debug/app", "binary");
    // npm here is the test's own, and says where it ran.
    const std::string cwdFile = fixture.above / "npm-ran-in";
    writeTool(fixture.above / "bin/npm", "pwd > '" + cwdFile + "'");
    EnvOverride path("PATH", fixture.above / "bin" + ":/usr/bin:/bin");

    auto root = std::make_shared<FSNode>();
    auto projectNode = FSNode::addChild(root, project, {});
    FSNode::addChild(projectNode, "target", {});
    std::vector<Reclaimable> items;
    ReclaimClassifier::collectReclaimables(*root, home, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].method.isCommand());

    Reclaimable npmCache;
    npmCache.id = npmCache.path = home + "/.npm/_cacache";
    npmCache.categoryID = "npm_cache";
    npmCache.method = ReclaimMethod::command("/usr/bin/env", {"npm", "cache", "clean", "--force"});
    makeFolders(npmCache.path);
    items.push_back(npmCache);

    Cleaner::Request request;
    request.rules.home = home;
    // The tool runs from the project, as a file manager's "open terminal here" would: it must not matter.
    ASSERT_EQ(chdir(project.c_str()), 0);
    const std::vector<Cleaner::Result> results = Cleaner::runCleaner(items, request, removeItem);
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_EQ(results.size(), 2u);
    for (const Cleaner::Result& result : results) EXPECT_NE(result.status.kind, Cleaner::Status::Kind::failed);
    EXPECT_FALSE(exists(marker));
    EXPECT_FALSE(exists(project + "/target"));
    EXPECT_EQ(readFile(cwdFile), "/\n");
}

TEST(SafeRemoval, TheClassifierNeverOffersTheTrash) {
    ScratchHome fixture;
    const std::string& home = fixture.home;
    auto root = std::make_shared<FSNode>();
    auto homeNode = FSNode::addChild(root, home, {});
    auto trashFiles = FSNode::addChild(
        FSNode::addChild(FSNode::addChild(FSNode::addChild(homeNode, ".local", {}), "share", {}), "Trash", {}), "files",
        {});
    FSNode::addChild(trashFiles, "__pycache__", {});
    FSNode::addChild(FSNode::addChild(FSNode::addChild(homeNode, ".Trash-1000", {}), "files", {}), "node_modules", {});
    FSNode::addChild(FSNode::addChild(homeNode, "app", {}), "__pycache__", {});
    std::vector<Reclaimable> items;
    ReclaimClassifier::collectReclaimables(*root, home, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, home + "/app/__pycache__");
}
