#include "engine/Cleaner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "ReclaimFixtures.h"
#include "engine/Trash.h"

using namespace tolm::engine;
using namespace tolm::test;
using Kind = Cleaner::Status::Kind;

namespace {

Reclaimable trashItem(const std::string& path, const std::string& category = "node_modules") {
    Reclaimable item;
    item.id = item.path = path;
    item.categoryID = category;
    item.method = ReclaimMethod::trash();
    return item;
}

Reclaimable commandItem(const std::string& path, const std::string& tool, std::vector<std::string> args,
                        const std::string& category = "npm_cache") {
    Reclaimable item = trashItem(path, category);
    item.method = ReclaimMethod::command(tool, std::move(args));
    return item;
}

const Cleaner::Result& resultFor(const std::vector<Cleaner::Result>& results, const std::string& id) {
    const auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.id == id; });
    if (it == results.end()) throw std::runtime_error("no result for " + id);
    return *it;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST(Cleaner, EmptyListGivesNoResultsAndStartsNothing) {
    int launches = 0;
    const auto results = Cleaner::runCleaner({}, Cleaner::Request{false, {}, {}}, removeItem, [&](const ChildRequest&) {
        ++launches;
        return ChildOutcome{};
    });
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(launches, 0);
}

TEST(Cleaner, ExitStatusWording) {
    Scratch dir;
    struct Case {
        std::string script;
        Cleaner::Status expected;
    };
    const Case cases[] = {
        {"exit 1", Cleaner::Status::failed("exit 1: ")},
        {"exit 0", Cleaner::Status::ranCommand("")},
        {"printf 'cleaned 3 MB\\n'", Cleaner::Status::ranCommand("cleaned 3 MB\n")},
        {"printf 'no cache' >&2; exit 2", Cleaner::Status::failed("exit 2: no cache")},
        {"printf 'bad \\377 bytes'; exit 3", Cleaner::Status::failed("exit 3: ")},
        {"printf '\\377'", Cleaner::Status::ranCommand("")},
        {"exit 255", Cleaner::Status::failed("exit 255: ")},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string tool = writeTool(dir / ("tool" + std::to_string(++n)), c.script);
        const auto result =
            Cleaner::cleanItem(commandItem(dir / "cache", tool, {}), Cleaner::Request{false, {}, {}}, removeItem);
        EXPECT_EQ(result.status, c.expected) << c.script << " gave " << result.status.text;
    }
}

TEST(Cleaner, ReadsLargeOutputWhole) {
    Scratch dir;
    const std::string tool = writeTool(
        dir / "chatty", "i=0; while [ $i -lt 3000 ]; do echo \"line $i of the tool's output\"; i=$((i+1)); done");
    const auto result =
        Cleaner::cleanItem(commandItem(dir / "cache", tool, {}), Cleaner::Request{false, {}, {}}, removeItem);
    ASSERT_EQ(result.status.kind, Kind::ranCommand);
    EXPECT_GT(result.status.text.size(), 64u * 1024u);
    EXPECT_EQ(std::count(result.status.text.begin(), result.status.text.end(), '\n'), 3000);
    EXPECT_NE(result.status.text.find("line 2999 of"), std::string::npos);
}

TEST(Cleaner, MissingToolFails) {
    Scratch dir;
    const auto item = commandItem(dir / "cache", dir / "no-such-tool", {"clean"});
    const auto results = Cleaner::runCleaner({item}, Cleaner::Request{false, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status.kind, Kind::failed);
    EXPECT_NE(results[0].status.text.find("No such file or directory"), std::string::npos) << results[0].status.text;
}

TEST(Cleaner, OtherCommandsRunWithTheirOwnArgumentsOnly) {
    const auto item = commandItem("/home/u/.npm/_cacache", "/usr/bin/env", {"npm", "cache", "clean", "--force"});
    const ChildRequest request = Cleaner::commandRequest(item.method.tool, item.method.args, item);
    EXPECT_EQ(request.args, item.method.args);
    // Never a scanned folder: a project's .npmrc there would redirect it.
    EXPECT_EQ(request.workingDirectory, "/");
    EXPECT_TRUE(request.unsetEnvironment.empty());
}

TEST(Cleaner, TwentyItemsGiveTwentyResults) {
    Scratch dir;
    const std::string tool = writeTool(dir / "tool", "echo \"$1\"");
    std::vector<Reclaimable> items;
    for (int i = 0; i < 20; ++i) {
        const std::string path = dir / ("item" + std::to_string(i));
        if (i % 4 == 0) {
            items.push_back(commandItem(path, tool, {std::to_string(i)}));
        } else {
            writeFile(path + "/node_modules/pkg/index.js", "module.exports = 1;");
            items.push_back(trashItem(path));
        }
    }
    const auto results = Cleaner::runCleaner(items, Cleaner::Request{false, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 20u);
    std::set<std::string> ids;
    for (const auto& result : results) {
        ids.insert(result.id);
        EXPECT_EQ(result.id, result.item.id);
        if (result.item.method.isCommand()) {
            EXPECT_EQ(result.status.kind, Kind::ranCommand);
            EXPECT_EQ(result.status.text, result.item.method.args[0] + "\n");
        } else {
            EXPECT_EQ(result.status, Cleaner::Status::trashed());
            EXPECT_FALSE(exists(result.item.path));
        }
    }
    EXPECT_EQ(ids.size(), 20u);
}

TEST(Cleaner, TrashMovesToTheTrashAndHardDeleteDoesNot) {
    Scratch dir;
    const std::string name = "moved-" + dir.path().substr(dir.path().rfind('-') + 1);
    writeFile(dir / name + "/file", "keep me");
    writeFile(dir / "gone/file", "drop me");
    const auto trashed = Cleaner::runCleaner({trashItem(dir / name)}, Cleaner::Request{false, {}, {}}, removeItem);
    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_EQ(trashed[0].status, Cleaner::Status::trashed());
    EXPECT_EQ(readFile(homeTrashFolder() + "/files/" + name + "/file"), "keep me");

    const auto deleted = Cleaner::runCleaner({trashItem(dir / "gone")}, Cleaner::Request{true, {}, {}}, removeItem);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].status, Cleaner::Status::trashed());
    EXPECT_FALSE(exists(dir / "gone"));
    EXPECT_FALSE(exists(homeTrashFolder() + "/files/gone"));
}

TEST(Cleaner, HardDeleteStillRunsCommands) {
    Scratch dir;
    makeFolders(dir / "store");
    const std::string tool = writeTool(dir / "tool", "echo pruned");
    const auto results =
        Cleaner::runCleaner({commandItem(dir / "store", tool, {})}, Cleaner::Request{true, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, Cleaner::Status::ranCommand("pruned\n"));
    EXPECT_TRUE(exists(dir / "store"));
}

TEST(Cleaner, MissingFolderFailsWithAReason) {
    Scratch dir;
    for (const bool hardDelete : {false, true}) {
        const auto results =
            Cleaner::runCleaner({trashItem(dir / "vanished")}, Cleaner::Request{hardDelete, {}, {}}, removeItem);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].status.kind, Kind::failed);
        EXPECT_NE(results[0].status.text.find("No such file or directory"), std::string::npos)
            << results[0].status.text;
    }
}

TEST(Cleaner, SameIdTwiceIsCleanedOnce) {
    Scratch dir;
    writeFile(dir / "twice/file");
    Reclaimable first = trashItem(dir / "twice");
    Reclaimable second = first;
    second.size = 999;  // the same item by id
    const auto results = Cleaner::runCleaner({first, second}, Cleaner::Request{true, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, Cleaner::Status::trashed());
    EXPECT_EQ(results[0].item.size, first.size);
}

TEST(Cleaner, SameCommandForTwoItemsRunsOnce) {
    Scratch dir;
    const std::string tool = writeTool(dir / "prune", "echo run >> \"" + dir / "count" + "\"; echo pruned");
    const auto a = commandItem(dir / "Library/pnpm", tool, {"store", "prune"}, "pnpm_store");
    const auto b = commandItem(dir / ".local/share/pnpm/store", tool, {"store", "prune"}, "pnpm_store");
    const auto c = commandItem(dir / "other", tool, {"store", "prune", "--other"}, "pnpm_store");
    const auto results = Cleaner::runCleaner({a, b, c}, Cleaner::Request{false, {}, {}}, removeItem);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(readFile(dir / "count"), "run\nrun\n");
    EXPECT_EQ(resultFor(results, a.id).status, Cleaner::Status::ranCommand("pruned\n"));
    EXPECT_EQ(resultFor(results, b.id).status, Cleaner::Status::ranCommand("pruned\n"));
    EXPECT_EQ(resultFor(results, b.id).item.path, b.path);
}

TEST(Cleaner, ConcurrencyIsBoundedByTheMachine) {
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::set<std::thread::id> threads;
    std::mutex threadsLock;
    std::vector<Reclaimable> items;
    for (int i = 0; i < 64; ++i) items.push_back(commandItem("/x/" + std::to_string(i), "/fake", {std::to_string(i)}));
    const auto results =
        Cleaner::runCleaner(items, Cleaner::Request{false, {}, {}}, removeItem, [&](const ChildRequest&) {
            const int now = ++running;
            int seen = peak.load();
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {}
            {
                std::lock_guard lock(threadsLock);
                threads.insert(std::this_thread::get_id());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --running;
            return ChildOutcome{true, {}, 0, false, "ok"};
        });
    EXPECT_EQ(results.size(), 64u);
    const int limit = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    EXPECT_LE(peak.load(), limit);
    EXPECT_LE(static_cast<int>(threads.size()), limit);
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
