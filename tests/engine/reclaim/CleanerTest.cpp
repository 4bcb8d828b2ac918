#include "engine/reclaim/Cleaner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/reclaim/AppFolderPrograms.h"
#include "support/CleanupRecords.h"
#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;

TEST(Cleaner, ExitStatusWording) {
    Scratch dir;
    struct Case {
        std::string script;
        std::string expected;
    };
    const Case cases[] = {
        {"exit 1", "failed: exit 1: "},
        {"exit 0", "tool ran: "},
        {"printf 'cleaned 3 MB\\n'", "tool ran: cleaned 3 MB\n"},
        {"printf 'no cache' >&2; exit 2", "failed: exit 2: no cache"},
        {"printf 'bad \\377 bytes'; exit 3", "failed: exit 3: "},
        {"printf '\\377'", "tool ran: "},
        {"exit 255", "failed: exit 255: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string tool = writeTool(dir / ("tool" + std::to_string(++n)), c.script);
        const auto record = Cleaner::runCommand(commandItem(dir / "cache", tool, {}), -1);
        EXPECT_EQ(said(record), c.expected) << c.script;
        EXPECT_EQ(record.outcome.path, dir / "cache");
    }
}

TEST(Cleaner, ReadsLargeOutputWhole) {
    Scratch dir;
    const std::string tool = writeTool(
        dir / "chatty", "i=0; while [ $i -lt 3000 ]; do echo \"line $i of the tool's output\"; i=$((i+1)); done");
    const auto record = Cleaner::runCommand(commandItem(dir / "cache", tool, {}), -1);
    ASSERT_TRUE(record.ranTool());
    EXPECT_TRUE(record.outcome.removed());
    const std::string& output = *record.toolOutput;
    EXPECT_GT(output.size(), 64u * 1024u);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 3000);
    EXPECT_NE(output.find("line 2999 of"), std::string::npos);
}

TEST(Cleaner, MissingToolFails) {
    Scratch dir;
    const auto item = commandItem(dir / "cache", dir / "no-such-tool", {"clean"});
    const auto record = Cleaner::runCommand(item, -1);
    EXPECT_EQ(record.outcome.result, RemovalOutcome::Result::failed);
    EXPECT_FALSE(record.ranTool());
    EXPECT_NE(record.outcome.message.find("No such file or directory"), std::string::npos) << record.outcome.message;
}

TEST(Cleaner, OtherCommandsRunWithTheirOwnArgumentsOnly) {
    const auto item = commandItem("/home/u/.npm/_cacache", "/usr/bin/env", {"npm", "cache", "clean", "--force"});
    for (const int place : {-1, 9}) {
        const ChildRequest request = Cleaner::commandRequest(item, place);
        EXPECT_EQ(request.args, item.method.args);
        // Never a scanned folder: a project's .npmrc there would redirect it.
        EXPECT_EQ(request.workingDirectory, "/");
        EXPECT_TRUE(request.unsetEnvironment.empty());
        EXPECT_EQ(request.passed.from, -1);
    }
}

// The argument that names the place a tool cleans reads the descriptor the
// check opened, passed to the child at a fixed number; without one, or for
// an option the item's rule does not name, the arguments stay as listed.
TEST(Cleaner, AToolIsHandedItsPlaceAsADescriptor) {
    const std::vector<std::string> npm = {"npm", "cache", "clean", "--force", "--cache", "/home/u/.npm"};
    const std::vector<std::string> pnpm = {"pnpm", "store", "prune", "--store-dir", "/home/u/.local/share/pnpm/store"};
    const struct {
        Reclaimable item;
        int place;
        std::vector<std::string> args;
        int passedAs;
    } cases[] = {
        {commandItem("/home/u/.npm/_cacache", "/usr/bin/env", npm, "npm_cache"),
         9,
         {"npm", "cache", "clean", "--force", "--cache", "/proc/self/fd/3"},
         3},
        {commandItem("/home/u/.local/share/pnpm/store", "/usr/bin/env", pnpm, "pnpm_store"),
         9,
         {"pnpm", "store", "prune", "--store-dir", "/proc/self/fd/3"},
         3},
        {commandItem("/home/u/.npm/_cacache", "/usr/bin/env", npm, "npm_cache"), -1, npm, -1},
        {commandItem("/home/u/.npm/_cacache", "/usr/bin/env", npm, "pnpm_store"), 9, npm, -1},
        {commandItem("/home/u/.npm/_cacache", "/usr/bin/npm", npm, "npm_cache"), 9, npm, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.categoryID + " " + c.item.method.tool + " " + std::to_string(c.place));
        const ChildRequest request = Cleaner::commandRequest(c.item, c.place);
        EXPECT_EQ(request.args, c.args);
        EXPECT_EQ(request.passed.as, c.passedAs);
        EXPECT_EQ(request.passed.from, c.passedAs < 0 ? -1 : c.place);
    }
}

// The check opens the place the tool's arguments name from what it
// checked: npm's folder holding the cache, pnpm's store itself, nothing for
// a tool that names none; an item no longer as listed opens nothing.
TEST(Cleaner, TheCheckOpensThePlaceTheToolIsGiven) {
    Scratch dir;
    makeFolders(dir / ".npm/_cacache");
    makeFolders(dir / "pnpm/store");
    makeFolders(dir / "simulators");
    const auto npm = commandItem(dir / ".npm/_cacache", "/usr/bin/env",
                                 {"npm", "cache", "clean", "--force", "--cache", dir / ".npm"}, "npm_cache");
    const auto pnpm = commandItem(dir / "pnpm/store", "/usr/bin/env",
                                  {"pnpm", "store", "prune", "--store-dir", dir / "pnpm/store"}, "pnpm_store");
    const auto other =
        commandItem(dir / "simulators", "/usr/bin/xcrun", {"simctl", "delete", "unavailable"}, "core_simulator");
    const struct {
        Reclaimable item;
        std::string place;  // "" when none is opened
    } cases[] = {{npm, dir / ".npm"}, {pnpm, dir / "pnpm/store"}, {other, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.path);
        Descriptor place(::open("/", O_PATH | O_CLOEXEC));  // replaced by the check
        EXPECT_EQ(Cleaner::checkCommand(c.item, RemovalRules{}, place), std::nullopt);
        ASSERT_EQ(place.valid(), !c.place.empty());
        if (c.place.empty()) continue;
        struct stat opened;
        ASSERT_EQ(::fstat(place.get(), &opened), 0);
        EXPECT_EQ(identityOf(opened), identityAt(c.place).file);
    }

    // The store replaced by another folder of the same name.
    ASSERT_EQ(::rename((dir / "pnpm/store").c_str(), (dir / "pnpm/old").c_str()), 0);
    makeFolders(dir / "pnpm/store");
    Descriptor place;
    const auto refusal = Cleaner::checkCommand(pnpm, RemovalRules{}, place);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->outcome.result, RemovalOutcome::Result::refused);
    EXPECT_EQ(refusal->outcome.error, ESTALE);
    EXPECT_EQ(refusal->outcome.message, pnpm.path + " was not deleted: it has changed since it was listed.");
    EXPECT_EQ(refusal->outcome.path, pnpm.path);
    EXPECT_FALSE(place.valid());
}

TEST(Cleaner, Counts) {
    const std::vector<Reclaimable> items = {trashItem("/a"), commandItem("/b", "/t", {}), trashItem("/c"),
                                            commandItem("/d", "/t", {"x"})};
    EXPECT_EQ(Cleaner::trashCount(items), 2);
    EXPECT_EQ(Cleaner::commandCount(items), 2);
    EXPECT_EQ(Cleaner::trashCount({}) + Cleaner::commandCount({}), 0);
}

TEST(Cleaner, RunningConflict) {
    const std::vector<std::string> running = {"", "bash", "Cod", "Code", "Cursor"};
    const auto cache = trashItem("/home/u/.config/Code/Cache", "electron_cache");
    EXPECT_EQ(Cleaner::runningConflict(cache, running), std::optional<std::string>("Code"));
    // The name must be a whole folder name.
    EXPECT_EQ(Cleaner::runningConflict(cache, {"Cod", "ode"}), std::nullopt);
    // Letter case does not matter: the program is "code", its folder "Code".
    EXPECT_EQ(Cleaner::runningConflict(cache, {"code"}), std::optional<std::string>("code"));
    EXPECT_EQ(Cleaner::runningConflict(cache, {"codec", "cache"}), std::nullopt);
    // Only application-scoped categories are checked.
    EXPECT_EQ(Cleaner::runningConflict(trashItem("/home/u/Code/node_modules", "node_modules"), running), std::nullopt);
    EXPECT_EQ(Cleaner::runningConflict(trashItem("/home/u/Code/x", "no_such_category"), running), std::nullopt);
    const auto workspace = trashItem("/home/u/.config/Cursor/User/workspaceStorage", "electron_workspace");
    EXPECT_EQ(Cleaner::runningConflict(workspace, running), std::optional<std::string>("Cursor"));
}

// A running program holds an application's folder by its own name, by the
// table of programs whose folders are named otherwise, or by a file it has
// open inside the item; near names never hold anything.
TEST(Cleaner, HolderOfAnItem) {
    using Holder = Cleaner::Holder;
    const std::string h = "/home/u";
    const struct {
        std::vector<ProcessEntry> running;  // pid, comm, exe base name, open files, working folder
        Reclaimable item;
        std::optional<Holder> holder;
    } cases[] = {
        // The quick clean-up's two victims: folders not named like the program.
        {{{1, "chrome", "chrome", {}}},
         trashItem(h + "/.config/google-chrome/Default/Cache", "electron_cache"),
         Holder{"chrome", "google-chrome"}},
        {{{1, "signal-desktop", "signal-desktop", {}}},
         trashItem(h + "/.config/Signal/Cache", "electron_cache"),
         Holder{"signal-desktop", "Signal"}},
        {{{1, "ThreadPoolForeg", "brave", {}}},
         trashItem(h + "/.config/BraveSoftware/Brave-Browser/Default/Cache", "electron_cache"),
         Holder{"brave", "BraveSoftware"}},
        {{{1, "Discord", "Discord", {}}},
         trashItem(h + "/.config/discord/GPUCache", "electron_cache"),
         Holder{"Discord", "discord"}},
        // Named like the program, letter case aside.
        {{{1, "bash", "bash", {}}, {2, "code", "code", {}}},
         trashItem(h + "/.config/Code/Cache", "electron_cache"),
         Holder{"code", "Code"}},
        // A near name holds nothing, nor does the program of another folder.
        {{{1, "codec", "codec", {}}}, trashItem(h + "/.config/Code/Cache", "electron_cache"), std::nullopt},
        {{{1, "signal", "signal", {}}}, trashItem(h + "/.config/Element/Cache", "electron_cache"), std::nullopt},
        {{{1, "chrome", "chrome", {}}},
         trashItem(h + "/.config/chromium/Default/Cache", "electron_cache"),
         std::nullopt},
        // Names count only for application-scoped categories...
        {{{1, "chrome", "chrome", {}}}, trashItem(h + "/google-chrome/app/node_modules"), std::nullopt},
        // ...an open file inside the item for every item, by the program's name.
        {{{7, "node", "node", {h + "/p/node_modules/.vite/deps/react.js"}}},
         trashItem(h + "/p/node_modules"),
         Holder{"node", ""}},
        {{{7, "", "", {h + "/.config/Slack/Cache/Cache_Data/index"}}},
         trashItem(h + "/.config/Slack/Cache", "electron_cache"),
         Holder{"process 7", ""}},
        {{{7, "node", "node", {h + "/p/node_modules-old/x.js", h + "/p/node_modules.json"}}},
         trashItem(h + "/p/node_modules"),
         std::nullopt},
        // ...or a program working inside the item, with nothing open there.
        {{{8, "bash", "bash", {}, h + "/.cache/yarn/v6"}},
         trashItem(h + "/.cache/yarn", "yarn_cache"),
         Holder{"bash", ""}},
        {{{8, "bash", "bash", {}, h + "/.cache/yarn-old"}}, trashItem(h + "/.cache/yarn", "yarn_cache"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.path);
        const ProcessSnapshot snapshot(c.running);
        EXPECT_EQ(Cleaner::holderOf(c.item, snapshot), c.holder);
        EXPECT_EQ(Cleaner::runningConflict(c.item, snapshot),
                  c.holder ? std::optional<std::string>(c.holder->program) : std::nullopt);
    }
}

// Every row of the table holds its folder's items while any of its programs
// runs, and is well formed.
TEST(Cleaner, EveryAppFolderRowHoldsItsFolder) {
    std::set<std::string> folders;
    for (const AppFolderPrograms& row : kAppFolderPrograms) {
        SCOPED_TRACE(std::string(row.folder));
        EXPECT_FALSE(row.app.empty());
        ASSERT_FALSE(row.folder.empty());
        EXPECT_EQ(row.folder.find('/'), std::string_view::npos);
        std::string lower(row.folder);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folders.insert(lower).second) << "twice";
        ASSERT_FALSE(row.programs[0].empty());
        const Reclaimable item = trashItem("/home/u/.config/" + std::string(row.folder) + "/Cache", "electron_cache");
        for (std::string_view program : row.programs) {
            if (program.empty()) continue;
            EXPECT_EQ(Cleaner::runningConflict(item, {std::string(program)}), std::string(program));
        }
        EXPECT_EQ(Cleaner::runningConflict(item, {"bash", "systemd"}), std::nullopt);
    }
    // The applications the table is for, each found by its usual folder.
    const struct {
        const char* folder;
        const char* program;
    } apps[] = {
        {"google-chrome", "chrome"},
        {"chromium", "chromium"},
        {"BraveSoftware", "brave"},
        {"microsoft-edge", "msedge"},
        {"vivaldi", "vivaldi-bin"},
        {"Signal", "signal-desktop"},
        {"Slack", "slack"},
        {"discord", "Discord"},
        {"Element", "element-desktop"},
        {"Microsoft Teams", "teams"},
        {"teams-for-linux", "teams-for-linux"},
        {"spotify", "spotify"},
        {"obsidian", "obsidian"},
        {"Code", "code"},
        {"VSCodium", "codium"},
    };
    for (const auto& app : apps) {
        const auto row = std::find_if(kAppFolderPrograms.begin(), kAppFolderPrograms.end(),
                                      [&](const AppFolderPrograms& r) { return r.folder == app.folder; });
        ASSERT_NE(row, kAppFolderPrograms.end()) << app.folder;
        EXPECT_NE(std::find(row->programs.begin(), row->programs.end(), app.program), row->programs.end())
            << app.folder;
    }
}
