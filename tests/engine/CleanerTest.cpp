/*
 * Tests Cleaner's static helpers: runCommand runs a small shell-script tool and turns its exit
 * code and output into a Status, commandRequest builds how a tool is started, trashCount and
 * commandCount split items by method, and runningConflict matches running program names against
 * the folders an item lies in. Scratch folders, writeTool, commandItem and trashItem come from the
 * shared reclaim fixtures.
 */
#include "engine/Cleaner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;
using Kind = Cleaner::Status::Kind;

// As the table shows, a non-zero exit gives failed with "exit N: " followed by what the tool wrote
// to stderr, and a zero exit gives ranCommand with its stdout; output holding the byte \377 comes
// back empty in both a failing and a succeeding row.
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
    // Numbers the scripts tool1 to tool7 so each case runs its own file.
    int n = 0;
    for (const Case& c : cases) {
        const std::string tool = writeTool(dir / ("tool" + std::to_string(++n)), c.script);
        const auto result = Cleaner::runCommand(tool, {}, commandItem(dir / "cache", tool, {}));
        EXPECT_EQ(result.status, c.expected) << c.script << " gave " << result.status.text;
    }
}

TEST(Cleaner, ReadsLargeOutputWhole) {
    Scratch dir;
    const std::string tool = writeTool(
        dir / "chatty", "i=0; while [ $i -lt 3000 ]; do echo \"line $i of the tool's output\"; i=$((i+1)); done");
    const auto result = Cleaner::runCommand(tool, {}, commandItem(dir / "cache", tool, {}));
    ASSERT_EQ(result.status.kind, Kind::ranCommand);
    EXPECT_GT(result.status.text.size(), 64u * 1024u);
    // Exactly 3000 newlines and the last line present mean nothing was dropped at either end.
    EXPECT_EQ(std::count(result.status.text.begin(), result.status.text.end(), '\n'), 3000);
    EXPECT_NE(result.status.text.find("line 2999 of"), std::string::npos);
}

TEST(Cleaner, MissingToolFails) {
    Scratch dir;
    const auto item = commandItem(dir / "cache", dir / "no-such-tool", {"clean"});
    const auto result = Cleaner::runCommand(item.method.tool, item.method.args, item);
    EXPECT_EQ(result.status.kind, Kind::failed);
    // The failure text carries the system's error message for the missing file.
    EXPECT_NE(result.status.text.find("No such file or directory"), std::string::npos) << result.status.text;
}

TEST(Cleaner, OtherCommandsRunWithTheirOwnArgumentsOnly) {
    const auto item = commandItem("/home/u/.npm/_cacache", "/usr/bin/env", {"npm", "cache", "clean", "--force"});
    const ChildRequest request = Cleaner::commandRequest(item.method.tool, item.method.args, item);
    EXPECT_EQ(request.args, item.method.args);
    // Never a scanned folder: a project's .npmrc there would redirect it.
    EXPECT_EQ(request.workingDirectory, "/");
    // No variables are removed from the environment for such a tool.
    EXPECT_TRUE(request.unsetEnvironment.empty());
}

TEST(Cleaner, Counts) {
    // Two trash items and two command items, interleaved, so each count must pick out its own
    // kind.
    const std::vector<Reclaimable> items = {trashItem("/a"), commandItem("/b", "/t", {}), trashItem("/c"),
                                            commandItem("/d", "/t", {"x"})};
    EXPECT_EQ(Cleaner::trashCount(items), 2);
    EXPECT_EQ(Cleaner::commandCount(items), 2);
    EXPECT_EQ(Cleaner::trashCount({}) + Cleaner::commandCount({}), 0);
}

TEST(Cleaner, RunningConflict) {
    const std::vector<std::string> running = {"", "bash", "Cod", "Code", "Cursor"};
    const auto cache = trashItem("/home/u/.config/Code/Cache", "electron_cache");
    // Of the running names, only "Code" is a whole folder on the path; the empty name and "Cod" do
    // not match.
    EXPECT_EQ(Cleaner::runningConflict(cache, running), std::optional<std::string>("Code"));
    // The name must be a whole folder name.
    EXPECT_EQ(Cleaner::runningConflict(cache, {"Cod", "ode"}), std::nullopt);
    // Letter case does not matter: the program is "code", its folder "Code".
    EXPECT_EQ(Cleaner::runningConflict(cache, {"code"}), std::optional<std::string>("code"));
    // "cache" is the item's own last name, which does not count; only the folders it lies in do,
    // and "codec" is not one of them.
    EXPECT_EQ(Cleaner::runningConflict(cache, {"codec", "cache"}), std::nullopt);
    // Only application-scoped categories are checked.
    EXPECT_EQ(Cleaner::runningConflict(trashItem("/home/u/Code/node_modules", "node_modules"), running), std::nullopt);
    EXPECT_EQ(Cleaner::runningConflict(trashItem("/home/u/Code/x", "no_such_category"), running), std::nullopt);
    const auto workspace = trashItem("/home/u/.config/Cursor/User/workspaceStorage", "electron_workspace");
    // Applies to the workspace category too, matching "Cursor" two folders above the item.
    EXPECT_EQ(Cleaner::runningConflict(workspace, running), std::optional<std::string>("Cursor"));
}
