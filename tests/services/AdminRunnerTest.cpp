#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/AdminRunner.h"
#include "support/FakeTree.h"

using namespace tolm::services;
using tolm::engine::ChildOutcome;
using tolm::engine::ChildRequest;
using tolm::test::FakeTree;

namespace {

// A stand-in for pkexec written as a script: the real prompt never appears
// in a test.
std::string fakePkexec(const FakeTree& tree, const std::string& body) {
    tree.write("/pkexec", "#!/bin/sh\n" + body + "\n");
    std::string path = tree.root() + "/pkexec";
    ::chmod(path.c_str(), 0755);
    return path;
}

// A line holding every character the shell gives a meaning: " \ $ ; ' ` and a
// line break.
const std::string kAwkwardLine = "printf '%s|' \"dq\\\"\" 'bs\\' '$HOME' ';' \"it's\" '`id`' 'one\ntwo'; printf end";

}  // namespace

TEST(AdminRunner, ComposesPkexecShellLine) {
    AdminRunner runner;
    ChildRequest request = runner.request("a; b");
    EXPECT_EQ(request.tool, "/usr/bin/pkexec");
    EXPECT_EQ(request.args, (std::vector<std::string>{"/bin/sh", "-c", "a; b"}));
}

TEST(AdminRunner, LineReachesTheShellExactlyAsWritten) {
    FakeTree tree;
    // What pkexec is handed: its third argument is the line, byte for byte.
    AdminRunner echoing(tolm::engine::runChild, fakePkexec(tree, "printf '%s' \"$3\""));
    EXPECT_EQ(echoing.run(kAwkwardLine), kAwkwardLine);

    // And the shell then runs it as written.
    FakeTree other;
    AdminRunner passing(tolm::engine::runChild, fakePkexec(other, "exec \"$@\""));
    EXPECT_EQ(passing.run(kAwkwardLine), "dq\"|bs\\|$HOME|;|it's|`id`|one\ntwo|end");
}

TEST(AdminRunner, ResultTextTable) {
    struct Case {
        bool started;
        int exit;
        bool signaled;
        std::string output;
        std::string run;
        std::string runAdmin;
    };
    const std::string dismissed = "Error executing command as another user: Request dismissed\n";
    const std::string refused = "Error executing command as another user: Not authorized\n";
    const std::vector<Case> cases = {
        {true, 0, false, "", "done", ""},
        {true, 0, false, "one line\n", "one line\n", "one line\n"},
        {true, 126, false, dismissed, "cancelled", "cancelled or failed: " + dismissed},
        {true, 127, false, refused, "cancelled", "cancelled or failed: " + refused},
        // A failing command is never shown as cancelled.
        {true, 1, false, "rm: cannot remove 'x'\n", "failed: exit 1\nrm: cannot remove 'x'\n",
         "failed: exit 1\nrm: cannot remove 'x'\n"},
        {true, 3, false, "", "failed: exit 3", "failed: exit 3"},
        {true, 9, true, "", "failed: signal 9", "failed: signal 9"},
        {true, 0, false, "\xff\xfe bad bytes", "done", ""},  // undecodable output counts as empty
        {false, 0, false, "", "failed: No such file or directory", "failed: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::vector<ChildRequest> seen;
        AdminRunner runner([&](const ChildRequest& request) {
            seen.push_back(request);
            ChildOutcome outcome;
            outcome.started = c.started;
            outcome.startError = c.started ? "" : "No such file or directory";
            outcome.exitStatus = c.exit;
            outcome.signaled = c.signaled;
            outcome.output = c.output;
            return outcome;
        });
        EXPECT_EQ(runner.run("/bin/true"), c.run) << c.exit << " " << c.output;
        EXPECT_EQ(runner.runAdmin("/bin/true"), c.runAdmin) << c.exit << " " << c.output;
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].args.back(), "/bin/true");
    }
}

TEST(AdminRunner, MissingPkexecFailsToStart) {
    AdminRunner runner(tolm::engine::runChild, "/nonexistent/pkexec");
    EXPECT_EQ(runner.run("true").rfind("failed: ", 0), 0u);
    EXPECT_NE(runner.run("true"), "cancelled");
}

TEST(AdminRunner, NulByteIsRefusedNotCut) {
    bool launched = false;
    AdminRunner runner([&](const ChildRequest&) {
        launched = true;
        return ChildOutcome{};
    });
    EXPECT_EQ(runner.run(std::string("rm -rf /tmp/x\0/y", 16)).rfind("failed: ", 0), 0u);
    EXPECT_FALSE(launched);
}

TEST(AdminRunner, OutputLargerThanAPipeComesBackWhole) {
    FakeTree tree;
    AdminRunner runner(tolm::engine::runChild, fakePkexec(tree, "exec \"$@\""));
    std::string text = runner.runAdmin("head -c 1000000 /dev/zero | tr '\\0' a; echo >&2 tail");
    ASSERT_EQ(text.size(), 1000005u);
    EXPECT_EQ(text.find_first_not_of('a'), 1000000u);
    EXPECT_EQ(text.substr(1000000), "tail\n");
}

TEST(AdminRunner, FixedLinesChainWithAnd) {
    EXPECT_NE(std::string(kFreeMemoryLine).find(" && "), std::string::npos);
    EXPECT_EQ(std::string(kFreeMemoryLine).find(';'), std::string::npos);
    EXPECT_EQ(std::string(kFlushDNSLine).find(';'), std::string::npos);
}

// A prompt nobody answers, or a command that runs on, is ended once the
// runner's stop flag is raised (a quit), in both wordings.
TEST(AdminRunner, AStopEndsAPromptNobodyAnswers) {
    for (const bool admin : {false, true}) {
        SCOPED_TRACE(admin ? "runAdmin" : "run");
        FakeTree tree;
        const std::string shown = tree.root() + "/prompt-shown";
        auto stop = std::make_shared<tolm::engine::CancelFlag>();
        const AdminRunner runner(tolm::engine::runChild, fakePkexec(tree, ": > '" + shown + "'; sleep 20"), stop);
        std::thread quit([&] {
            // Stops after a minute even if the prompt never shows: the test
            // then fails on what it reads, and does not hang.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (::access(shown.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            stop->raise();
        });
        const auto start = std::chrono::steady_clock::now();
        const std::string text = admin ? runner.runAdmin("true") : runner.run("true");
        quit.join();
        EXPECT_EQ(text, AdminRunner::kStoppedText);
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::seconds(10));  // far short of the prompt's 20 s
    }
}
