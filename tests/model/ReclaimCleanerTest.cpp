/*
 * Tests runCleaner and cleanItem against real scratch folders, the test's own shell scripts and,
 * where counting or timing matters, injected child launchers and removers. Every test builds its
 * items through the fixtures, runs the cleaner once per mode it covers, then checks both the
 * returned records and the disk. The npm and pnpm tests share writeFakeTool and listedToolCaches:
 * the scripts record the arguments and resolved place they were handed, so a test can tell which
 * folder a tool really cleaned. A CancelFlag in the request's rules, a ProcessSnapshot in its
 * running field and the rules' home and anchors are the shared inputs that change what the cleaner
 * refuses or skips.
 */
#include "model/ReclaimCleaner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/reclaim/ItemSize.h"
#include "engine/removal/Trash.h"
#include "engine/survey/FSNode.h"
#include "engine/survey/ReclaimClassifier.h"
#include "model/MeasuredCleanup.h"
#include "support/CleanupRecords.h"
#include "support/EnvOverride.h"
#include "support/ProtectedTargets.h"
#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;
using tolm::model::cleanItem;
using tolm::model::CleanupRequest;
using tolm::model::runCleaner;
using Record = Cleaner::Record;

namespace {

// Records are looked up by item id, not by position; a missing id throws, so the test fails naming
// the id instead of dereferencing the end iterator.
const Record& resultFor(const std::vector<Record>& results, const std::string& id) {
    const auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.item.id == id; });
    if (it == results.end()) throw std::runtime_error("no result for " + id);
    return *it;
}

// The test's own npm or pnpm, in above/bin: it runs `first` (shell lines),
// records its arguments (above/NAME-argv) and where its place option leads
// (above/NAME-place, links resolved), then, like the real tool, removes
// `inside` from that place, else from the one ~/.npmrc names as `key`.
void writeFakeTool(const ScratchHome& fixture, const std::string& name, const std::string& option,
                   const std::string& key, const std::string& inside, const std::string& first = {}) {
    // The prefix for this tool's two record files, NAME-argv and NAME-place, beside the bin
    // folder.
    const std::string record = fixture.above / name;
    // The script runs `first` before reading anything, so a test can change the folder under the
    // tool just as it starts; printf puts each argument on its own line, which is why expected
    // argv files are newline-separated. The loop takes the argument after `option` as the place;
    // without one, sed picks `key=` lines from ~/.npmrc and tail keeps the last, and a leading ~/
    // is expanded against $HOME. `cd && pwd -P` records the place with links resolved, so
    // /proc/self/fd/3 is recorded as the folder its descriptor names; then `inside` is removed
    // from it.
    writeTool(fixture.above / ("bin/" + name), first + "\nprintf '%s\\n' \"$@\" > '" + record + "-argv'\n" +
                                                   "place=; previous=\n"
                                                   "for a in \"$@\"; do [ \"$previous\" = '" +
                                                   option +
                                                   "' ] && place=$a; previous=$a; done\n"
                                                   "[ -n \"$place\" ] || place=$(sed -n 's/^" +
                                                   key +
                                                   "=//p' \"$HOME/.npmrc\" | tail -n 1)\n"
                                                   "case $place in '~/'*) place=$HOME/${place#'~/'};; esac\n"
                                                   "(cd \"$place\" && pwd -P) > '" +
                                                   record + "-place'\n" + "rm -rf \"$place/" + inside + "\"");
}

// The fake npm and pnpm.
void writeFakeTools(const ScratchHome& fixture, const std::string& firstOfNpm = {},
                    const std::string& firstOfPnpm = {}) {
    // npm's place is the folder that holds _cacache (~/.npm), not _cacache itself; pnpm's place is
    // the store, from which v3 is removed.
    writeFakeTool(fixture, "npm", "--cache", "cache", "_cacache", firstOfNpm);
    writeFakeTool(fixture, "pnpm", "--store-dir", "store-dir", "v3", firstOfPnpm);
}

// The npm cache and the pnpm store below home, as a survey lists them: their
// identities as the walk saw them.
std::vector<Reclaimable> listedToolCaches(const std::string& home) {
    // The tree is built in memory, so no walk of the disk happens; the classifier alone decides
    // which of these nodes become items, and callers expect exactly two.
    auto root = std::make_shared<FSNode>();
    auto homeNode = FSNode::addChild(root, home, {});
    FSNode::addChild(FSNode::addChild(homeNode, ".npm", {}), "_cacache", {});
    FSNode::addChild(
        FSNode::addChild(FSNode::addChild(FSNode::addChild(homeNode, ".local", {}), "share", {}), "pnpm", {}), "store",
        {});
    std::vector<Reclaimable> items;
    ReclaimClassifier::collectReclaimables(*root, home, items);
    // Identities are read from disk now, so a folder renamed or replaced by a link afterwards no
    // longer matches what was listed.
    for (Reclaimable& item : items) item.identity = identityAt(item.path);
    return items;
}

// realpath with a null buffer allocates its result, which must be released with free; an
// unresolvable path gives an empty string, so a comparison fails instead of crashing.
std::string realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string text(real);
    std::free(real);
    return text;
}

}  // namespace

// The clean-up, in both modes, refuses every protected target with its
// reason and moves nothing.
TEST(ReclaimCleaner, RefusesTheProtectedTargetsInBothModes) {
    const ProtectedTargets protectedTargets;
    // Everything the protected targets hold, taken once, so each target's check can prove that no
    // refusal moved anything.
    const std::vector<std::string> before = protectedTargets.everything();
    for (const bool hardDelete : {false, true}) {
        CleanupRequest request;
        request.hardDelete = hardDelete;
        request.rules = protectedTargets.rules;
        for (const ProtectedTargets::Target& target : protectedTargets.targets) {
            SCOPED_TRACE(std::string(hardDelete ? "for good " : "to the Trash ") + target.path);
            Reclaimable listed = trashItem(target.path);
            // The target's own identity is given, so the item is as listed and the message must
            // carry the target's protection reason.
            listed.identity = target.identity;
            const Record result = cleanItem(listed, request, removeItem);
            EXPECT_TRUE(result.failed()) << said(result);
            EXPECT_NE(result.outcome.message.find(target.reason), std::string::npos) << result.outcome.message;
            EXPECT_EQ(protectedTargets.everything(), before);
        }
    }
}

TEST(ReclaimCleaner, EmptyListGivesNoResultsAndStartsNothing) {
    int launches = 0;
    // The injected launcher only counts; with no items it must never be called.
    const auto results = runCleaner({}, CleanupRequest{false, {}, {}}, removeItem, [&](const ChildRequest&) {
        ++launches;
        return ChildOutcome{};
    });
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(launches, 0);
}

TEST(ReclaimCleaner, TwentyItemsGiveTwentyResults) {
    Scratch dir;
    // The tool echoes its first argument, so each command record's output names the item it ran
    // for.
    const std::string tool = writeTool(dir / "tool", "echo \"$1\"");
    std::vector<Reclaimable> items;
    for (int i = 0; i < 20; ++i) {
        const std::string path = dir / ("item" + std::to_string(i));
        // Every fourth item (0, 4, 8, 12, 16: five of them) is a command item; the other fifteen
        // are folders moved to the Trash.
        if (i % 4 == 0) {
            makeFolders(path);
            items.push_back(commandItem(path, tool, {std::to_string(i)}));
        } else {
            writeFile(path + "/node_modules/pkg/index.js", "module.exports = 1;");
            items.push_back(trashItem(path));
        }
    }
    const auto results = runCleaner(items, CleanupRequest{false, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 20u);
    std::set<std::string> ids;
    for (const auto& result : results) {
        ids.insert(result.item.id);
        EXPECT_EQ(result.outcome.path, result.item.path);
        if (result.item.method.isCommand()) {
            // For item 4 the tool prints "4\n", so its record reads "tool ran: 4\n".
            EXPECT_EQ(said(result), "tool ran: " + result.item.method.args[0] + "\n");
        } else {
            EXPECT_EQ(said(result), "removed");
            EXPECT_FALSE(exists(result.item.path));
        }
    }
    // Twenty distinct ids show each item got its own record, none merged or dropped.
    EXPECT_EQ(ids.size(), 20u);
}

TEST(ReclaimCleaner, TrashMovesToTheTrashAndHardDeleteDoesNot) {
    Scratch dir;
    // The Trash entry's name takes the scratch folder's suffix after its last '-', so a path
    // ending "-ab12" gives "moved-ab12" and the check reads this run's file, not one left in the
    // Trash earlier.
    const std::string name = "moved-" + dir.path().substr(dir.path().rfind('-') + 1);
    writeFile(dir / name + "/file", "keep me");
    writeFile(dir / "gone/file", "drop me");
    const auto trashed = runCleaner({trashItem(dir / name)}, CleanupRequest{false, {}, {}}, removeItem);
    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_EQ(said(trashed[0]), "removed");
    EXPECT_EQ(readFile(homeTrashFolder() + "/files/" + name + "/file"), "keep me");

    // hardDelete true: the folder goes for good and no Trash entry with its name appears.
    const auto deleted = runCleaner({trashItem(dir / "gone")}, CleanupRequest{true, {}, {}}, removeItem);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(said(deleted[0]), "removed");
    EXPECT_FALSE(exists(dir / "gone"));
    EXPECT_FALSE(exists(homeTrashFolder() + "/files/gone"));
}

TEST(ReclaimCleaner, HardDeleteStillRunsCommands) {
    Scratch dir;
    makeFolders(dir / "store");
    const std::string tool = writeTool(dir / "tool", "echo pruned");
    // A command item runs its tool even when hard deletion is asked; the folder stays, as echo
    // removes nothing.
    const auto results = runCleaner({commandItem(dir / "store", tool, {})}, CleanupRequest{true, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(said(results[0]), "tool ran: pruned\n");
    EXPECT_TRUE(exists(dir / "store"));
}

// Once the application quits, a clean-up still going starts no tool and
// removes no folder: each item left fails at once, untouched.
TEST(ReclaimCleaner, OnceQuittingNothingMoreIsCleaned) {
    Scratch dir;
    makeFolders(dir / "store");
    writeFile(dir / "cache/file");
    std::atomic<int> started = 0;
    const tolm::engine::ChildLauncher launcher = [&](const ChildRequest&) {
        ++started;
        // A success outcome, so any launch that did happen would not itself show as a failure;
        // only the zero count reveals it.
        return ChildOutcome{true, {}, 0, false, {}};
    };
    CleanupRequest request{true, {}, {}};
    auto cancel = std::make_shared<CancelFlag>();
    // The flag is raised before the run, as after a quit, so every item meets it before starting.
    cancel->raise();
    request.rules.cancel = cancel;
    const auto results = runCleaner({commandItem(dir / "store", "/bin/true", {}), trashItem(dir / "cache")}, request,
                                    removeItem, launcher);
    ASSERT_EQ(results.size(), 2u);
    for (const Record& record : results) {
        EXPECT_TRUE(record.failed()) << said(record);
        EXPECT_FALSE(record.outcome.message.empty());
    }
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(exists(dir / "store"));
    EXPECT_TRUE(exists(dir / "cache/file"));
}

// A tool already running when the application quits is stopped rather than
// waited for; its record says so.
TEST(ReclaimCleaner, QuittingStopsAToolThatIsRunning) {
    Scratch dir;
    makeFolders(dir / "store");
    const std::string running = dir / "running";
    // The tool marks that it started, then sleeps 20 s; only a stop can end it early.
    const std::string tool = writeTool(dir / "tool", ": > '" + running + "'\nsleep 20\necho pruned");
    CleanupRequest request{true, {}, {}};
    auto cancel = std::make_shared<CancelFlag>();
    request.rules.cancel = cancel;
    std::vector<Record> results;
    // The cleaner runs on its own thread with the real launcher, so the main thread can raise the
    // flag while the child is alive.
    std::thread cleaning([&] { results = runCleaner({commandItem(dir / "store", tool, {})}, request, removeItem); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polled every 5 ms for up to 60 s until the tool has surely started, so the cancel lands
    // mid-run rather than before it.
    while (!exists(running) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(exists(running)) << "the tool never started";
    const auto quit = std::chrono::steady_clock::now();
    cancel->raise();
    cleaning.join();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - quit);

    // Ten seconds leaves room for a slow machine yet is far below the 20 s the tool would sleep.
    EXPECT_LT(waited.count(), 10'000);  // far short of the tool's 20 s
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].failed()) << said(results[0]);
    // The tool started, but a stopped run does not count as having run it.
    EXPECT_FALSE(results[0].ranTool());
    EXPECT_NE(results[0].outcome.message.find("was stopped"), std::string::npos) << results[0].outcome.message;
    EXPECT_TRUE(exists(dir / "store"));
}

TEST(ReclaimCleaner, MissingFolderFailsWithAReason) {
    Scratch dir;
    for (const bool hardDelete : {false, true}) {
        // The folder is never created, so both modes fail with the system's text for a missing
        // path.
        const auto results = runCleaner({trashItem(dir / "vanished")}, CleanupRequest{hardDelete, {}, {}}, removeItem);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome.result, RemovalOutcome::Result::failed);
        EXPECT_NE(results[0].outcome.message.find("No such file or directory"), std::string::npos)
            << results[0].outcome.message;
    }
}

// An application's own cache is left alone while the application runs, in
// both modes and whatever its method: nothing reaches the remover or starts a
// tool, and the result says which program holds it, as the user knows it
// ("VS Code" for a running "code"). Another category's item under a folder
// of the same name is cleaned as usual.
TEST(ReclaimCleaner, AnItemARunningProgramHoldsIsSkipped) {
    Scratch dir;
    writeFile(dir / ".config/Code/Cache/data", "cache");
    writeFile(dir / "Code/app/node_modules/pkg/index.js", "js");
    // held and heldCommand share the electron_cache category; heldCommand's folder is never
    // created, yet it is held back before anything looks at the disk.
    const Reclaimable held = trashItem(dir / ".config/Code/Cache", "electron_cache");
    Reclaimable heldCommand = commandItem(dir / ".config/Code/CachedData", "/bin/true", {}, "electron_cache");
    // A folder under a "Code" directory but of another category; the running code process must not
    // hold it.
    const Reclaimable other = trashItem(dir / "Code/app/node_modules");
    for (const bool hardDelete : {false, true}) {
        std::vector<std::string> removed;
        std::mutex lock;
        int tools = 0;
        const auto results = runCleaner(
            {held, heldCommand, other},
            CleanupRequest{hardDelete, {}, ProcessSnapshot({{1, "bash", "bash", {}}, {2, "code", "code", {}}})},
            [&](const tolm::engine::ListedItem& listed, RemovalMode mode, const RemovalRules& rules) {
                const std::string& path = listed.path;
                {
                    // The lock guards the shared vector and counter because the remover and
                    // launcher may be called from more than one thread, as
                    // ConcurrencyIsBoundedByTheMachine shows.
                    std::lock_guard guard(lock);
                    removed.push_back(path);
                }
                return removeItem(listed, mode, rules);
            },
            [&](const ChildRequest&) {
                std::lock_guard guard(lock);
                ++tools;
                return ChildOutcome{true, {}, 0, false, ""};
            });
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(said(resultFor(results, held.id)), "held back: VS Code is running");
        EXPECT_EQ(said(resultFor(results, heldCommand.id)), "held back: VS Code is running");
        // A held-back item carries EBUSY, distinguishing it from a failed removal.
        EXPECT_EQ(resultFor(results, held.id).outcome.error, EBUSY);
        // Only the other item ever reached the remover, in either mode.
        EXPECT_EQ(removed, std::vector<std::string>{other.path});
        EXPECT_EQ(tools, 0);
        EXPECT_TRUE(exists(dir / ".config/Code/Cache/data"));
        // The first pass removed it, so it is recreated for the hard-deletion pass.
        writeFile(dir / "Code/app/node_modules/pkg/index.js", "js");
    }
}

TEST(ReclaimCleaner, SameIdTwiceIsCleanedOnce) {
    Scratch dir;
    writeFile(dir / "twice/file");
    Reclaimable first = trashItem(dir / "twice");
    Reclaimable second = first;
    // A second item with the same id but a different size: only one record comes back, and it
    // keeps the first item's size.
    second.size = 999;  // the same item by id
    const auto results = runCleaner({first, second}, CleanupRequest{true, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(said(results[0]), "removed");
    EXPECT_EQ(results[0].item.size, first.size);
}

TEST(ReclaimCleaner, SameCommandForTwoItemsRunsOnce) {
    Scratch dir;
    // Each run appends a line to count, so the file shows how many times the tool really ran.
    const std::string tool = writeTool(dir / "prune", "echo run >> \"" + dir / "count" + "\"; echo pruned");
    for (const char* folder : {"Library/pnpm", ".local/share/pnpm/store", "other"}) makeFolders(dir / folder);
    const auto a = commandItem(dir / "Library/pnpm", tool, {"store", "prune"}, "pnpm_store");
    const auto b = commandItem(dir / ".local/share/pnpm/store", tool, {"store", "prune"}, "pnpm_store");
    // c's extra argument makes its command differ from a's and b's, so it gets its own run: count
    // holds two lines, not three.
    const auto c = commandItem(dir / "other", tool, {"store", "prune", "--other"}, "pnpm_store");
    const auto results = runCleaner({a, b, c}, CleanupRequest{false, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(readFile(dir / "count"), "run\nrun\n");
    EXPECT_EQ(said(resultFor(results, a.id)), "tool ran: pruned\n");
    EXPECT_EQ(said(resultFor(results, b.id)), "tool ran: pruned\n");
    // b shares a's run, yet its record keeps its own path.
    EXPECT_EQ(resultFor(results, b.id).item.path, b.path);
    EXPECT_EQ(resultFor(results, b.id).outcome.path, b.path);
}

TEST(ReclaimCleaner, ConcurrencyIsBoundedByTheMachine) {
    Scratch dir;
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<int> launches{0};
    std::set<std::thread::id> threads;
    std::mutex threadsLock;
    std::vector<Reclaimable> items;
    for (int i = 0; i < 64; ++i) {
        makeFolders(dir / std::to_string(i));
        // "/fake" is never executed; the injected launcher answers every launch.
        items.push_back(commandItem(dir / std::to_string(i), "/fake", {std::to_string(i)}));
    }
    const auto results = runCleaner(items, CleanupRequest{false, {}, {}}, removeItem, [&](const ChildRequest&) {
        ++launches;
        const int now = ++running;
        // Raises peak to now unless another thread already stored more; on failure
        // compare_exchange_weak reloads seen, and the loop stops once now is not above it.
        int seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {}
        {
            std::lock_guard lock(threadsLock);
            threads.insert(std::this_thread::get_id());
        }
        // The short sleep makes launches overlap, so peak measures real concurrency.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
        return ChildOutcome{true, {}, 0, false, "ok"};
    });
    EXPECT_EQ(results.size(), 64u);
    EXPECT_EQ(launches.load(), 64);
    // hardware_concurrency may report 0, so at least 2 is allowed.
    const int limit = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    EXPECT_LE(peak.load(), limit);
    EXPECT_LE(static_cast<int>(threads.size()), limit);
}

// A scanned project's own files pick no program: a Rust build folder moves
// like any other item, and a tool Tolm keeps runs from "/".
TEST(ReclaimCleaner, AProjectsOwnFilesNeverChooseWhatRuns) {
    ScratchHome fixture;
    const std::string& home = fixture.home;
    const std::string project = home + "/code/app";
    const std::string marker = fixture.above / "evil-ran";
    // Every tool in this toolchain touches the marker; if it exists afterwards, something from the
    // project chose what ran.
    const std::string evil = writeTool(fixture.above / "toolchain/bin/cargo", "touch '" + marker + "'");
    writeTool(fixture.above / "toolchain/bin/rustc", "touch '" + marker + "'");
    writeFile(project + "/Cargo.toml", "[package]\nname = \"app\"\n");
    // The project points rustc, the toolchain and npm's shell and node options at the
    // marker-touching tool, each a way its own files might pick a program.
    writeFile(project + "/rust-toolchain.toml", "[toolchain]\npath = \"" + fixture.above / "toolchain" + "\"\n");
    writeFile(project + "/.cargo/config.toml", "[build]\nrustc = \"" + evil + "\"\n");
    writeFile(project + "/.npmrc", "script-shell=" + evil + "\nnode-options=--require " + evil + "\n");
    writeFile(project + "/target/debug/app", "binary");
    // npm here is the test's own, and says where it ran.
    const std::string cwdFile = fixture.above / "npm-ran-in";
    // This npm writes its working folder, checked at the end to be "/".
    writeTool(fixture.above / "bin/npm", "pwd > '" + cwdFile + "'");
    EnvOverride path("PATH", fixture.above / "bin" + ":/usr/bin:/bin");

    // Only the project's target folder is in the tree; the classifier must list it as a plain
    // item, not as a command a project file could steer.
    auto root = std::make_shared<FSNode>();
    auto projectNode = FSNode::addChild(root, project, {});
    FSNode::addChild(projectNode, "target", {});
    std::vector<Reclaimable> items;
    ReclaimClassifier::collectReclaimables(*root, home, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].method.isCommand());
    items[0].identity = identityAt(items[0].path);  // as a walk would have seen it

    Reclaimable npmCache;
    npmCache.id = npmCache.path = home + "/.npm/_cacache";
    npmCache.categoryID = "npm_cache";
    // npm is found through env on the overridden PATH, so the test's npm runs.
    npmCache.method = ReclaimMethod::command("/usr/bin/env", {"npm", "cache", "clean", "--force"});
    makeFolders(npmCache.path);
    npmCache.identity = identityAt(npmCache.path);
    items.push_back(npmCache);

    CleanupRequest request;
    request.rules.home = home;
    // The tool runs from the project, as a file manager's "open terminal here" would: it must not matter.
    ASSERT_EQ(chdir(project.c_str()), 0);
    const std::vector<Record> results = runCleaner(items, request, removeItem);
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_EQ(results.size(), 2u);
    for (const Record& result : results) EXPECT_TRUE(result.outcome.removed()) << said(result);
    EXPECT_FALSE(exists(marker));
    EXPECT_FALSE(exists(project + "/target"));
    EXPECT_EQ(readFile(cwdFile), "/\n");
}

// npm and pnpm clean the folder the user saw listed, whatever the home's
// ~/.npmrc points them at; and what they gave back is what that folder lost.
TEST(ReclaimCleaner, NpmAndPnpmCleanTheListedFolderWhateverTheNpmrcSays) {
    ScratchHome fixture;
    const std::string& home = fixture.home;
    // The home's ~/.npmrc sends both tools into Documents, where files named as they would remove
    // (_cacache, v3) hold the user's own data.
    writeFile(home + "/.npmrc", "cache=~/Documents\nstore-dir=~/Documents/pnpm-store\n");
    writeFile(home + "/Documents/_cacache/index-v5/keep", "the user's own");
    writeFile(home + "/Documents/pnpm-store/v3/keep", "the user's own");
    // 64 KiB blobs, so each listed folder measures at least that before the run.
    writeFile(home + "/.npm/_cacache/content-v2/blob", std::string(64 * 1024, 'n'));
    writeFile(home + "/.local/share/pnpm/store/v3/files/blob", std::string(64 * 1024, 'p'));
    writeFakeTools(fixture);
    EnvOverride path("PATH", fixture.above / "bin" + ":/usr/bin:/bin");
    const std::vector<Reclaimable> items = listedToolCaches(home);
    ASSERT_EQ(items.size(), 2u);
    std::map<std::string, std::int64_t> before;
    for (const Reclaimable& item : items) before[item.id] = sizeOfItem(item.path);

    CleanupRequest request;
    request.rules.home = home;
    // runMeasured measures each item with the given function before and after the cleaner, so
    // freedBytes is what the listed folder lost.
    const auto results = tolm::model::runMeasured(
        [&](const std::vector<Reclaimable>& all) { return runCleaner(all, request, removeItem); }, items,
        [](const std::string& p, const CancelFlag*) { return sizeOfItem(p); });

    // Nothing outside the listed folders was touched.
    EXPECT_EQ(readFile(home + "/Documents/_cacache/index-v5/keep"), "the user's own");
    EXPECT_EQ(readFile(home + "/Documents/pnpm-store/v3/keep"), "the user's own");
    EXPECT_FALSE(exists(home + "/.npm/_cacache"));
    EXPECT_FALSE(exists(home + "/.local/share/pnpm/store/v3"));
    // Each was handed its listed folder, opened: npm the folder holding
    // _cacache, pnpm the store.
    EXPECT_EQ(readFile(fixture.above / "npm-argv"), "cache\nclean\n--force\n--cache\n/proc/self/fd/3\n");
    EXPECT_EQ(readFile(fixture.above / "pnpm-argv"), "store\nprune\n--store-dir\n/proc/self/fd/3\n");
    // realPath matches the script's `pwd -P`, both with links resolved.
    EXPECT_EQ(readFile(fixture.above / "npm-place"), realPath(home + "/.npm") + "\n");
    EXPECT_EQ(readFile(fixture.above / "pnpm-place"), realPath(home + "/.local/share/pnpm/store") + "\n");
    ASSERT_EQ(results.size(), 2u);
    for (const Record& result : results) {
        SCOPED_TRACE(result.item.id);
        EXPECT_TRUE(result.ranTool());
        EXPECT_TRUE(result.outcome.removed());
        EXPECT_GE(before[result.item.id], 64 * 1024);
        EXPECT_EQ(result.outcome.freedBytes, before[result.item.id] - sizeOfItem(result.item.path));
    }
}

// A tool's result counts what its listed folder lost, measured before and
// after: a tool that cleaned elsewhere, or nothing, gave back 0 bytes; a
// folder moved to the Trash keeps what the remover said.
TEST(ReclaimCleaner, AToolGivesBackOnlyWhatItsListedFolderLost) {
    Scratch dir;
    writeFile(dir / "kept/blob", std::string(32 * 1024, 'k'));
    writeFile(dir / "halved/a", std::string(32 * 1024, 'a'));
    writeFile(dir / "halved/b", std::string(32 * 1024, 'b'));
    writeFile(dir / "moved/blob", std::string(16 * 1024, 'm'));
    // The tool's output claims 3 GB, but freed bytes come from measuring the folder, so it counts
    // 0.
    const std::string quiet = writeTool(dir / "quiet", "echo 'cleaned 3 GB'");
    // Removes one of halved's two 32 KiB files, so about half its size is freed.
    const std::string halver = writeTool(dir / "halver", "rm -f '" + dir / "halved/a" + "'");
    const std::vector<Reclaimable> items{commandItem(dir / "kept", quiet, {}), commandItem(dir / "halved", halver, {}),
                                         trashItem(dir / "moved")};
    const std::int64_t halvedBefore = sizeOfItem(dir / "halved");
    const auto results = tolm::model::runMeasured(
        [&](const std::vector<Reclaimable>& all) { return runCleaner(all, CleanupRequest{}, removeItem); }, items,
        [](const std::string& p, const CancelFlag*) { return sizeOfItem(p); });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(said(resultFor(results, dir / "kept")), "tool ran: cleaned 3 GB\n");
    EXPECT_EQ(resultFor(results, dir / "kept").outcome.freedBytes, 0);
    // For halved, freed bytes equal its size before the run minus its size after.
    EXPECT_EQ(resultFor(results, dir / "halved").outcome.freedBytes, halvedBefore - sizeOfItem(dir / "halved"));
    EXPECT_GT(resultFor(results, dir / "halved").outcome.freedBytes, 0);
    EXPECT_EQ(said(resultFor(results, dir / "moved")), "removed");
    // The Trash item's freed bytes come from the remover, since the folder no longer exists to
    // measure after.
    EXPECT_GT(resultFor(results, dir / "moved").outcome.freedBytes, 0);
}

// A program with a file open inside an item holds it, whatever the item's
// category: it is skipped, untouched.
TEST(ReclaimCleaner, AnItemWithAFileOpenInsideIsSkipped) {
    Scratch dir;
    writeFile(dir / "p/node_modules/.vite/deps/react.js", "js");
    writeFile(dir / "q/node_modules/x.js", "js");
    const Reclaimable held = trashItem(dir / "p/node_modules");
    const Reclaimable free = trashItem(dir / "q/node_modules");
    CleanupRequest request;
    // Process 42, node, has a file open inside p/node_modules, so that item is held whatever its
    // category.
    request.running = ProcessSnapshot({{42, "node", "node", {dir / "p/node_modules/.vite/deps/react.js"}}});
    const auto results = runCleaner({held, free}, request, removeItem);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(said(resultFor(results, held.id)), "held back: node is running");
    EXPECT_EQ(said(resultFor(results, free.id)), "removed");
    EXPECT_TRUE(exists(dir / "p/node_modules/.vite/deps/react.js"));
    EXPECT_FALSE(exists(dir / "q/node_modules"));
}

// npm and pnpm act only where the listing was: a folder on the listed path
// made a link to the user's documents after the listing, or the listed
// folder itself made one, is refused as a removal refuses it, and the tool
// never starts.
TEST(ReclaimCleaner, AToolNeverRunsWhereALinkNowLeads) {
    const struct {
        const char* tool;
        const char* listed;    // below home
        // The path that becomes a link after the listing; it points to ~/Documents plus leadsTo.
        const char* replaced;  // below home: becomes a link to ~/Documents/…
        const char* leadsTo;   // below ~/Documents
        const char* reason;
    } cases[] = {
        {"npm", ".npm/_cacache", ".npm", "", ".npm has become a symbolic link since it was listed."},
        {"pnpm", ".local/share/pnpm/store", ".local/share/pnpm", "",
         ".local/share/pnpm has become a symbolic link since it was listed."},
        {"pnpm", ".local/share/pnpm/store", ".local/share/pnpm/store", "store",
         "it has become a symbolic link since it was listed."},
    };
    // For the first case the expected message reads "<home>/.npm/_cacache was not deleted:
    // <home>/.npm has become a symbolic link since it was listed."
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.replaced);
        ScratchHome fixture;
        const std::string& home = fixture.home;
        writeFile(home + "/.npm/_cacache/content-v2/blob", "cache");
        writeFile(home + "/.local/share/pnpm/store/v3/files/blob", "store");
        writeFile(home + "/Documents/_cacache/keep", "the user's own");
        writeFile(home + "/Documents/store/v3/keep", "the user's own");
        writeFakeTools(fixture);
        EnvOverride path("PATH", fixture.above / "bin" + ":/usr/bin:/bin");
        std::vector<Reclaimable> items = listedToolCaches(home);
        // Only the case's listed item is kept, so the other tool's cache plays no part.
        std::erase_if(items, [&](const Reclaimable& item) { return item.path != home + "/" + c.listed; });
        ASSERT_EQ(items.size(), 1u);

        const std::string replaced = home + "/" + c.replaced;
        // The real folder is moved out of home, then the link takes its place, so following the
        // path reaches the user's documents.
        ASSERT_EQ(rename(replaced.c_str(), (fixture.above / "moved-away").c_str()), 0);
        ASSERT_EQ(symlink((home + "/Documents/" + c.leadsTo).c_str(), replaced.c_str()), 0);

        CleanupRequest request;
        request.rules.home = home;
        request.rules.anchors = userFolderAnchors(home);
        for (const bool hardDelete : {false, true}) {
            request.hardDelete = hardDelete;
            const auto results = runCleaner(items, request, removeItem);
            ASSERT_EQ(results.size(), 1u);
            // The refusal carries ESTALE, and the message names the linked component with home
            // prefixed, or "it" when the listed folder itself became the link.
            EXPECT_EQ(results[0].outcome.result, RemovalOutcome::Result::refused) << said(results[0]);
            EXPECT_EQ(results[0].outcome.error, ESTALE);
            EXPECT_EQ(results[0].outcome.message, items[0].path + " was not deleted: " +
                                                      (c.reason[0] == '.' ? home + "/" : std::string()) + c.reason);
            // No argv record means the tool was never started.
            EXPECT_FALSE(exists(fixture.above / (std::string(c.tool) + "-argv")));
            EXPECT_EQ(readFile(home + "/Documents/_cacache/keep"), "the user's own");
            EXPECT_EQ(readFile(home + "/Documents/store/v3/keep"), "the user's own");
        }
    }
}

// Between the check and the run a link may still be made: the tool is
// handed the checked folder itself (/proc/self/fd/N), which no link on its
// path redirects, and cleans the listed cache, wherever it now lies.
TEST(ReclaimCleaner, AToolCleansTheCheckedFolderWhateverLinkIsMadeMeanwhile) {
    ScratchHome fixture;
    const std::string& home = fixture.home;
    const std::string moved = fixture.above / "moved-away";
    writeFile(home + "/.npm/_cacache/content-v2/blob", "cache");
    writeFile(home + "/.local/share/pnpm/store/v3/files/blob", "store");
    writeFile(home + "/Documents/_cacache/keep", "the user's own");
    writeFile(home + "/Documents/store/v3/keep", "the user's own");
    // Each tool, as it starts, finds its folder replaced by a link to ~/Documents.
    const auto swap = [&](const std::string& folder, const std::string& away) {
        return "mv '" + folder + "' '" + away + "' && ln -s '" + home + "/Documents' '" + folder + "' || exit 9";
    };
    writeFakeTools(fixture, swap(home + "/.npm", moved + "-npm"), swap(home + "/.local/share/pnpm", moved + "-pnpm"));
    EnvOverride path("PATH", fixture.above / "bin" + ":/usr/bin:/bin");
    const std::vector<Reclaimable> items = listedToolCaches(home);
    ASSERT_EQ(items.size(), 2u);

    CleanupRequest request;
    request.rules.home = home;
    request.rules.anchors = userFolderAnchors(home);
    const auto results = runCleaner(items, request, removeItem);
    ASSERT_EQ(results.size(), 2u);
    for (const Record& result : results) EXPECT_TRUE(result.ranTool()) << said(result);
    EXPECT_EQ(readFile(home + "/Documents/_cacache/keep"), "the user's own");
    EXPECT_EQ(readFile(home + "/Documents/store/v3/keep"), "the user's own");
    // The caches are gone from their moved-away place, so the tools cleaned the opened folders,
    // not the new links.
    EXPECT_FALSE(exists(moved + "-npm/_cacache"));
    EXPECT_FALSE(exists(moved + "-pnpm/store/v3"));
    // Both were told a descriptor's path, and it led to the listed folder.
    EXPECT_EQ(readFile(fixture.above / "npm-argv"), "cache\nclean\n--force\n--cache\n/proc/self/fd/3\n");
    EXPECT_EQ(readFile(fixture.above / "pnpm-argv"), "store\nprune\n--store-dir\n/proc/self/fd/3\n");
    // The recorded places are the moved folders, proving the descriptor path followed the opened
    // folder and not the link now on the path.
    EXPECT_EQ(readFile(fixture.above / "npm-place"), realPath(moved + "-npm") + "\n");
    EXPECT_EQ(readFile(fixture.above / "pnpm-place"), realPath(moved + "-pnpm/store") + "\n");
}

// Items that share one run of a tool are each checked: one no longer as
// listed is refused with its reason, the others still share the run.
TEST(ReclaimCleaner, EveryItemSharingARunIsChecked) {
    for (const bool firstChanged : {true, false}) {
        SCOPED_TRACE(firstChanged ? "the first changed" : "the second changed");
        Scratch dir;
        makeFolders(dir / "a");
        makeFolders(dir / "b");
        const std::string tool = writeTool(dir / "prune", "echo run >> \"" + dir / "count" + "\"; echo pruned");
        const auto a = commandItem(dir / "a", tool, {"prune"}, "pnpm_store");
        const auto b = commandItem(dir / "b", tool, {"prune"}, "pnpm_store");
        // One folder is replaced by another of the same name after the listing.
        const std::string changed = firstChanged ? a.path : b.path;
        // The listed folder is moved to old and a new empty one made with the same name, so its
        // identity no longer matches the listing.
        ASSERT_EQ(rename(changed.c_str(), (dir / "old").c_str()), 0);
        makeFolders(changed);
        const auto results = runCleaner({a, b}, CleanupRequest{}, removeItem);
        ASSERT_EQ(results.size(), 2u);
        // One line: the tool ran once, for the unchanged item only.
        EXPECT_EQ(readFile(dir / "count"), "run\n");
        const Record& refused = resultFor(results, changed);
        EXPECT_EQ(refused.outcome.result, RemovalOutcome::Result::refused) << said(refused);
        EXPECT_EQ(refused.outcome.message, changed + " was not deleted: it has changed since it was listed.");
        EXPECT_FALSE(refused.ranTool());
        // The unchanged item still gets the shared run's output.
        EXPECT_EQ(said(resultFor(results, firstChanged ? b.path : a.path)), "tool ran: pruned\n");
    }
}
