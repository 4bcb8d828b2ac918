#include "engine/reclaim/ChildProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using tolm::test::Scratch;
using tolm::test::writeTool;

TEST(ChildProcess, ReadsStdoutAndStderrThroughOnePipe) {
    Scratch dir;
    const auto tool = writeTool(dir / "tool", "printf 'out\\n'; printf 'err\\n' >&2; exit 3");
    const ChildOutcome outcome = runChild({tool, {}, {}, {}, {}});
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitStatus, 3);
    EXPECT_FALSE(outcome.signaled);
    EXPECT_EQ(outcome.output, "out\nerr\n");
}

TEST(ChildProcess, PassesEachArgumentWhole) {
    Scratch dir;
    const auto tool = writeTool(dir / "tool", "for a in \"$@\"; do printf '[%s]' \"$a\"; done");
    const ChildOutcome outcome = runChild({tool, {"a b", "$HOME", "'; rm -rf x", ""}, {}, {}, {}});
    EXPECT_EQ(outcome.output, "[a b][$HOME]['; rm -rf x][]");
}

TEST(ChildProcess, ReadsMoreThanThePipeBuffersWhole) {
    Scratch dir;
    // 200,000 bytes: far beyond the 64 KiB a pipe holds, so waiting before
    // reading would deadlock.
    const auto tool = writeTool(dir / "tool", "head -c 200000 /dev/zero | tr '\\0' 'a'");
    const ChildOutcome outcome = runChild({tool, {}, {}, {}, {}});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output.size(), 200000u);
    EXPECT_EQ(outcome.output, std::string(200000, 'a'));
}

TEST(ChildProcess, MissingToolIsAStartError) {
    Scratch dir;
    const ChildOutcome outcome = runChild({dir / "no-such-tool", {}, {}, {}, {}});
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.startError, std::strerror(ENOENT));
}

TEST(ChildProcess, NonExecutableToolIsAStartError) {
    Scratch dir;
    tolm::test::writeFile(dir / "plain", "#!/bin/sh\necho hi\n");
    const ChildOutcome outcome = runChild({dir / "plain", {}, {}, {}, {}});
    EXPECT_FALSE(outcome.started);
    EXPECT_FALSE(outcome.startError.empty());
}

TEST(ChildProcess, RunsInTheWorkingDirectoryAndEditsTheEnvironment) {
    Scratch dir;
    tolm::test::makeFolders(dir / "project");
    setenv("TOLM_TEST_DROPPED", "present", 1);
    const auto tool = writeTool(dir / "tool", "pwd; echo \"${TOLM_TEST_DROPPED-unset}\"; echo \"$TOLM_TEST_SET\"");
    ChildRequest request{tool, {}, dir / "project", {"TOLM_TEST_DROPPED"}, {{"TOLM_TEST_SET", "yes"}}};
    const ChildOutcome outcome = runChild(request);
    unsetenv("TOLM_TEST_DROPPED");
    EXPECT_EQ(outcome.output, dir / "project" + "\nunset\nyes\n");
}

// A folder opened here reaches the child at the number asked for, as
// /proc/self/fd/N; every other descriptor above the standard ones stays
// closed, a leaked one among them.
TEST(ChildProcess, PassesOneDescriptorAtTheNumberAsked) {
    Scratch dir;
    tolm::test::makeFolders(dir / "place");
    char* real = ::realpath((dir / "place").c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string place(real);
    std::free(real);
    const int folder = open((dir / "place").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const int leaked = fcntl(folder, F_DUPFD, 300);  // without close-on-exec
    ASSERT_GE(leaked, 300);
    const auto tool = writeTool(dir / "tool",
                                "cd \"/proc/self/fd/$1\" && pwd -P\n"
                                "for n in 3 4 5 6 7 8 9 " +
                                    std::to_string(leaked) +
                                    "; do [ -e /proc/$$/fd/$n ] && echo \"open $n\"; done\n"
                                    "exit 0");
    for (const int as : {3, 7}) {
        SCOPED_TRACE(as);
        ChildRequest request{tool, {std::to_string(as)}, "/", {}, {}};
        request.passed = {folder, as};
        EXPECT_EQ(runChild(request).output, place + "\nopen " + std::to_string(as) + "\n");
    }
    // Without one, nothing above the standard three.
    EXPECT_EQ(runChild({tool, {"3"}, "/", {}, {}}).output.find("open"), std::string::npos);
    close(leaked);
    close(folder);
}

TEST(ChildProcess, StandardInputIsEmpty) {
    Scratch dir;
    const auto tool = writeTool(dir / "tool", "cat; echo done");
    EXPECT_EQ(runChild({tool, {}, {}, {}, {}}).output, "done\n");
}

TEST(ChildProcess, SignalIsReported) {
    Scratch dir;
    const auto tool = writeTool(dir / "tool", "kill -TERM $$");
    const ChildOutcome outcome = runChild({tool, {}, {}, {}, {}});
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.signaled);
    EXPECT_EQ(outcome.exitStatus, 15);
}

namespace {

// The first line of a file, without its line end.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Bytes not yet read from the pipe named `pipe` ("pipe:[N]") of which this
// process holds the reading end; -1 when it holds none.
int unreadIn(const std::string& pipe) {
    int unread = -1;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) {
            char target[256];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
            if (length <= 0 || std::string(target, static_cast<std::size_t>(length)) != pipe) continue;
            const int fd = std::atoi(entry->d_name);
            int bytes = 0;
            if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY && ::ioctl(fd, FIONREAD, &bytes) == 0) unread = bytes;
        }
        ::closedir(dir);
    }
    return unread;
}

}  // namespace

// Raising the request's stop flag while the tool runs ends it: asked first
// (SIGTERM), killed once the grace has passed; the output so far is kept,
// and the call returns without waiting for the tool's own end.
TEST(ChildProcess, StopEndsAToolThatIsRunning) {
    struct Case {
        const char* name;
        const char* script;  // writes "begun" once it runs, then would take 20 s
        int signal;          // what ended it
    };
    const Case cases[] = {
        {"ends when asked", "echo begun; sleep 20", SIGTERM},
        {"will not end when asked", "trap '' TERM; echo begun; for i in $(seq 400); do sleep 0.05; done", SIGKILL},
        {"closed its output and runs on", "echo begun; exec >/dev/null 2>&1; sleep 20", SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        // Once its first line is out, the tool names its output pipe here
        // (by its error output, the same pipe: a redirect of its output
        // would be what readlink sees).
        const std::string begun = dir / "begun";
        std::string script = c.script;
        script.replace(
            script.find("echo begun;"), 11,
            "echo begun; readlink /proc/$$/fd/2 >'" + begun + ".new'; mv '" + begun + ".new' '" + begun + "';");
        const auto tool = writeTool(dir / "tool", script);
        CancelFlag stop;
        ChildRequest request{tool, {}, {}, {}, {}};
        request.stop = &stop;
        std::chrono::steady_clock::time_point raised;
        std::thread quit([&] {
            // Its first line is read before the stop comes: the pipe holds
            // nothing more.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!(tolm::test::exists(begun) && unreadIn(firstLine(begun)) <= 0) &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            raised = std::chrono::steady_clock::now();
            stop.raise();
        });
        const ChildOutcome outcome = runChild(request);
        const auto returned = std::chrono::steady_clock::now();
        quit.join();
        const auto waited = returned - raised;

        EXPECT_TRUE(outcome.started);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_TRUE(outcome.signaled);
        EXPECT_EQ(outcome.exitStatus, c.signal);
        EXPECT_EQ(outcome.output, "begun\n");
        // Well short of the tool's own 20 s, with room for a loaded machine.
        const auto bound =
            kStopLook + (c.signal == SIGKILL ? kStopGrace : std::chrono::milliseconds(0)) + std::chrono::seconds(3);
        EXPECT_LT(waited, bound);
    }
}

// A stop flag that is never raised changes nothing.
TEST(ChildProcess, AStopNeverRaisedLetsTheToolFinish) {
    Scratch dir;
    const auto tool = writeTool(dir / "tool", "sleep 0.2; echo one; exec >/dev/null; sleep 0.2; exit 4");
    CancelFlag stop;
    ChildRequest request{tool, {}, {}, {}, {}};
    request.stop = &stop;
    const ChildOutcome outcome = runChild(request);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_FALSE(outcome.signaled);
    EXPECT_EQ(outcome.exitStatus, 4);
    EXPECT_EQ(outcome.output, "one\n");
}

TEST(ChildProcess, OutputTextIsEmptyForInvalidUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii\n", true},
        {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80", true},
        {"\xFF", false},
        {"bad \xC3", false},          // truncated sequence
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE2\x28\xA1", false},      // bad continuation
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(outputText(c.bytes), c.valid ? c.bytes : std::string()) << c.bytes;
    }
}
