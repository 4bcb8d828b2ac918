#include "engine/removal/ProcessSnapshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "engine/reclaim/Cleaner.h"
#include "support/ReclaimFixtures.h"
#include "support/TestMount.h"

extern char** environ;

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// A fake /proc: one folder per process with its comm and, when given, an
// exe link.
void addProcess(const Scratch& proc, const std::string& pid, const std::string& comm, const std::string& exe = {}) {
    writeFile(proc / (pid + "/comm"), comm + "\n");
    if (!exe.empty()) symlink(exe.c_str(), (proc / (pid + "/exe")).c_str());
}

// An fd link of a fake process, leading to target as the kernel spells it.
void addOpenFile(const Scratch& proc, const std::string& pid, int fd, const std::string& target) {
    makeFolders(proc / (pid + "/fd"));
    ASSERT_EQ(symlink(target.c_str(), (proc / (pid + "/fd/" + std::to_string(fd))).c_str()), 0);
}

// The working folder of a fake process, as the kernel spells it.
void addWorkingFolder(const Scratch& proc, const std::string& pid, const std::string& target) {
    makeFolders(proc / pid);
    ASSERT_EQ(symlink(target.c_str(), (proc / (pid + "/cwd")).c_str()), 0);
}

Reclaimable appItem(const std::string& path) {
    Reclaimable item;
    item.id = path;
    item.path = path;
    item.categoryID = "electron_cache";
    return item;
}

}  // namespace

TEST(ProcessSnapshot, ReadsCommAndExeFromAProcTree) {
    Scratch proc;
    writeFile(proc / "1/comm", "systemd\n");
    symlink("/usr/lib/systemd/systemd", (proc / "1/exe").c_str());
    writeFile(proc / "42/comm", "code\n");
    symlink("/usr/share/Code Editor/Code (deleted)", (proc / "42/exe").c_str());
    writeFile(proc / "43/comm", "code\n");  // a second process of the same program
    writeFile(proc / "77/comm", "");        // a kernel thread without exe
    writeFile(proc / "self/comm", "ignored\n");
    writeFile(proc / "sys/comm", "ignored\n");
    const ProcessSnapshot snapshot = ProcessSnapshot::take(proc.path());
    EXPECT_EQ(snapshot.processes().size(), 4u);
    auto names = snapshot.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Code", "code", "systemd"}));
}

TEST(ProcessSnapshot, MissingProcGivesNothing) {
    Scratch dir;
    EXPECT_TRUE(ProcessSnapshot::take(dir / "none").processes().empty());
    EXPECT_FALSE(ProcessSnapshot::take(dir / "none").isRunning("anything"));
}

// The kernel's own entry for this test process, and nothing else of the
// machine's: a tree whose one process is this one.
TEST(ProcessSnapshot, TheKernelsEntryOfThisProcessReads) {
    Scratch dir;
    makeFolders(dir / "proc");
    const std::string pid = std::to_string(getpid());
    ASSERT_EQ(symlink(("/proc/" + pid).c_str(), (dir / "proc/" + pid).c_str()), 0);
    const int held = open((dir / "held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    const ProcessSnapshot snapshot = ProcessSnapshot::take(dir / "proc");
    close(held);
    ASSERT_EQ(snapshot.processes().size(), 1u);
    const auto names = snapshot.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "tolm_engine_tes"), names.end());  // comm keeps 15 bytes
    EXPECT_NE(std::find(names.begin(), names.end(), "tolm_engine_tests"), names.end());
    EXPECT_TRUE(snapshot.isRunning("TOLM_ENGINE_TESTS"));
    // Tolm's own reading holds nothing: this process's open files are left out.
    EXPECT_TRUE(snapshot.processes()[0].openFiles.empty());
    EXPECT_EQ(snapshot.holdingOpen(dir.path()), nullptr);
}

// Whole names, either the comm or the executable's base name, letter case
// ignored; the Cleaner holds back an application's folder while it runs.
TEST(ProcessSnapshot, MatchesProgramsByCommOrExecutableName) {
    Scratch proc;
    addProcess(proc, "100", "code", "/usr/share/code/code");
    addProcess(proc, "200", "codec-daemon", "/usr/bin/codec");
    addProcess(proc, "300", "MainThread", "/opt/Slack/slack");
    addProcess(proc, "400", "firefox-esr");
    const ProcessSnapshot snapshot = ProcessSnapshot::take(proc.path());
    const struct {
        const char* name;
        bool running;
    } cases[] = {
        {"code", true},     {"Code", true},        {"CODE", true},  {"codec", true}, {"Codec", true},
        {"cod", false},     {"code ", false},      {"slack", true}, {"Slack", true}, {"MainThread", true},
        {"firefox", false}, {"firefox-esr", true}, {"", false},     {"bash", false},
    };
    for (const auto& c : cases) EXPECT_EQ(snapshot.isRunning(c.name), c.running) << c.name;

    const struct {
        const char* path;
        std::optional<std::string> conflict;
    } items[] = {
        {"/home/u/.config/Code/Cache", "code"},   {"/home/u/.config/Code/User/workspaceStorage", "code"},
        {"/home/u/.config/Codec/Cache", "codec"}, {"/home/u/.config/Cod/Cache", std::nullopt},
        {"/home/u/.config/Slack/Cache", "slack"}, {"/home/u/.config/discord/Cache", std::nullopt},
        {"/home/u/.config/Code", std::nullopt},  // the item's own name is not a folder it lies in
    };
    for (const auto& item : items)
        EXPECT_EQ(Cleaner::runningConflict(appItem(item.path), snapshot), item.conflict) << item.path;

    // Without "codec" running, Code's cache is still held back by "code" alone,
    // and a program named "codec" alone does not hold it.
    Scratch onlyCodec;
    addProcess(onlyCodec, "10", "codec", "/usr/bin/codec");
    EXPECT_EQ(Cleaner::runningConflict(appItem("/home/u/.config/Code/Cache"), ProcessSnapshot::take(onlyCodec.path())),
              std::nullopt);
}

// The fd links of the user's own processes are read in the same pass: paths
// only, the kernel's " (deleted)" mark dropped, each path once.
TEST(ProcessSnapshot, ReadsTheOpenFilesOfTheUsersProcesses) {
    Scratch proc;
    addProcess(proc, "10", "signal-desktop", "/opt/Signal/signal-desktop");
    addOpenFile(proc, "10", 0, "/dev/null");
    addOpenFile(proc, "10", 3, "socket:[81234]");
    addOpenFile(proc, "10", 4, "pipe:[4411]");
    addOpenFile(proc, "10", 5, "anon_inode:[eventfd]");
    addOpenFile(proc, "10", 6, "/home/u/.config/Signal/Cache/Cache_Data/data_1");
    addOpenFile(proc, "10", 7, "/home/u/.config/Signal/Cache/Cache_Data/data_1");
    addOpenFile(proc, "10", 8, "/home/u/.config/Signal/tmp-81 (deleted)");
    addProcess(proc, "11", "bash", "/usr/bin/bash");  // no fd folder: nothing open
    const ProcessSnapshot snapshot = ProcessSnapshot::take(proc.path());
    ASSERT_EQ(snapshot.processes().size(), 2u);
    const auto byPid = [&](int pid) {
        return *std::find_if(snapshot.processes().begin(), snapshot.processes().end(),
                             [pid](const ProcessEntry& p) { return p.pid == pid; });
    };
    EXPECT_EQ(byPid(10).openFiles,
              (std::vector<std::string>{"/dev/null", "/home/u/.config/Signal/Cache/Cache_Data/data_1",
                                        "/home/u/.config/Signal/tmp-81"}));
    EXPECT_TRUE(byPid(11).openFiles.empty());
    EXPECT_EQ(snapshot.holdingOpen("/home/u/.config/Signal/Cache")->pid, 10);
}

// Another user's process may run, but its files are not ours: its fd links
// are not read (a fake tree owned by someone else; only root can make one).
TEST(ProcessSnapshot, OnlyTheUsersOwnProcessesHoldFiles) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a fake process another owner";
    Scratch proc;
    addProcess(proc, "20", "chrome", "/opt/google/chrome/chrome");
    addOpenFile(proc, "20", 9, "/home/u/.config/google-chrome/Default/Cache/index");
    addWorkingFolder(proc, "20", "/home/u/.cache/yarn/v6");
    ASSERT_EQ(lchown((proc / "20").c_str(), 4242, 4242), 0);
    const ProcessSnapshot snapshot = ProcessSnapshot::take(proc.path());
    ASSERT_EQ(snapshot.processes().size(), 1u);
    EXPECT_EQ(snapshot.processes()[0].comm, "chrome");  // still seen running
    EXPECT_TRUE(snapshot.processes()[0].openFiles.empty());
    EXPECT_EQ(snapshot.holdingOpen("/home/u/.config/google-chrome"), nullptr);
    EXPECT_EQ(snapshot.holdingOpen("/home/u/.cache/yarn"), nullptr);
}

// A folder holds a path by whole components, however the sibling names sort.
TEST(ProcessSnapshot, HoldingOpenComparesWholeComponents) {
    const ProcessSnapshot snapshot({
        {1, "bash", "bash", {"/home/u/.cache/yarn-old/x", "/home/u/.cache/yarn.bak", "/home/u/.cache/yarn x/y"}},
        {2, "node", "node", {"/home/u/p/node_modules/.bin/vite", "/home/u/.npm/_cacache/index-v5/aa"}},
        {3, "gradle", "java", {"/home/u/.gradle/caches/8.5/jars/lib.jar", "/home/u/p/node_modules/.bin/vite"}},
    });
    const struct {
        const char* path;
        int pid;  // 0: none holds it
    } cases[] = {
        {"/home/u/.cache/yarn", 0},
        {"/home/u/.cache/yarn-old", 1},
        {"/home/u/.cache/yarn.bak", 1},
        {"/home/u/.cache/yar", 0},
        {"/home/u/p/node_modules", 2},
        {"/home/u/p/node_modules/", 2},
        {"/home/u/p//node_modules/.bin", 2},
        {"/home/u/.npm", 2},
        {"/home/u/.npm/_cacache", 2},
        {"/home/u/.gradle/caches", 3},
        {"/home/u/.gradle/caches/8", 0},
        {"/home/u/.gradle/cache", 0},
        {"/home/u/p/node_modules/.bin/vite", 2},
        {"", 0},
    };
    for (const auto& c : cases) {
        const ProcessEntry* holder = snapshot.holdingOpen(c.path);
        EXPECT_EQ(holder ? holder->pid : 0, c.pid) << c.path;
    }
    EXPECT_EQ(ProcessSnapshot().holdingOpen("/home/u"), nullptr);
}

// The kernel names an open file by its real path; a folder listed through a
// link is held all the same.
TEST(ProcessSnapshot, HoldingOpenFollowsTheListedPathsLinks) {
    Scratch dir;
    makeFolders(dir / "real/.cache/app");
    ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "home").c_str()), 0);
    char* real = ::realpath((dir / "real/.cache/app").c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const ProcessSnapshot snapshot({{5, "app", "app", {std::string(real) + "/lock"}}});
    std::free(real);
    ASSERT_NE(snapshot.holdingOpen(dir / "home/.cache/app"), nullptr);
    EXPECT_EQ(snapshot.holdingOpen(dir / "home/.cache/app")->pid, 5);
    EXPECT_EQ(snapshot.holdingOpen(dir / "home/.cache/other"), nullptr);
}

// A home that is a bind mount of /data/u: the kernel names what a program
// started under /data/u holds by that spelling, and the cache listed under
// the home is the same folder. Where each path lies on disk decides, so the
// program holds the cache under either spelling, whether it works there or
// has a file open there; a sibling folder stays free.
TEST(ProcessSnapshot, AFolderIsHeldThroughABindMountsOtherSpelling) {
    Scratch dir;
    makeFolders(dir / "data/u/.config/Worker/Cache/blobs");
    makeFolders(dir / "data/u/.config/Other");
    makeFolders(dir / "home/u");
    const TestMount bind = TestMount::bind(dir / "data/u", dir / "home/u");
    if (!bind.mounted()) GTEST_SKIP() << bind.skipReason();
    char* realDir = ::realpath(dir.path().c_str(), nullptr);
    ASSERT_NE(realDir, nullptr);
    const std::string data = std::string(realDir) + "/data/u";
    const std::string home = std::string(realDir) + "/home/u";
    std::free(realDir);

    const struct {
        const char* how;
        std::string held;    // as the kernel names it
        std::string listed;  // as the clean-up lists it
        bool holds;
    } cases[] = {
        {"works in, through the other spelling", data + "/.config/Worker/Cache/blobs", home + "/.config/Worker/Cache",
         true},
        {"file open, through the other spelling", data + "/.config/Worker/Cache/index", home + "/.config/Worker/Cache",
         true},
        {"works in, the home's spelling", home + "/.config/Worker/Cache", data + "/.config/Worker/Cache", true},
        {"file open, the home's spelling", home + "/.config/Worker/Cache/index", home + "/.config/Worker", true},
        {"a sibling", data + "/.config/Other/x", home + "/.config/Worker/Cache", false},
        {"a sibling's name", data + "/.config/Worker/Cache-old/x", home + "/.config/Worker/Cache", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const bool works = std::string_view(c.how).starts_with("works");
        ProcessEntry worker{7, "helper", "helper"};
        if (works) {
            worker.workingFolder = c.held;
        } else {
            worker.openFiles = {c.held};
        }
        const ProcessSnapshot snapshot({worker});
        const ProcessEntry* holder = snapshot.holdingOpen(c.listed);
        EXPECT_EQ(holder != nullptr, c.holds) << c.held << " for " << c.listed;
        // The clean-ups' one test sees the same.
        EXPECT_EQ(Cleaner::holderOf(appItem(c.listed), snapshot).has_value(), c.holds);
    }
}

// A program working inside a folder holds it, as an open file does, with
// no file open there: its working folder (the cwd link), by whole
// components, " (deleted)" dropped, through the links of the listed path.
TEST(ProcessSnapshot, AProgramWorkingInsideAFolderHoldsIt) {
    Scratch proc;
    addProcess(proc, "30", "bash", "/usr/bin/bash");
    addWorkingFolder(proc, "30", "/home/u/.cache/yarn/v6/npm-left-pad");
    addProcess(proc, "31", "make", "/usr/bin/make");
    addWorkingFolder(proc, "31", "/home/u/p/target/debug (deleted)");
    addProcess(proc, "32", "vim", "/usr/bin/vim");
    addWorkingFolder(proc, "32", "/home/u/.gradle/caches-old");
    const ProcessSnapshot snapshot = ProcessSnapshot::take(proc.path());
    const struct {
        const char* path;
        int pid;  // 0: none holds it
    } cases[] = {
        {"/home/u/.cache/yarn", 30},        {"/home/u/.cache/yarn/v6/npm-left-pad", 30},
        {"/home/u/.cache/yar", 0},          {"/home/u/p/target", 31},
        {"/home/u/p/target/debug", 31},     {"/home/u/.gradle/caches", 0},
        {"/home/u/.gradle/caches-old", 32},
    };
    for (const auto& c : cases) {
        const ProcessEntry* holder = snapshot.holdingOpen(c.path);
        EXPECT_EQ(holder ? holder->pid : 0, c.pid) << c.path;
    }
    // The clean-ups' one test sees it too, by the program's name.
    EXPECT_EQ(Cleaner::holderOf(appItem("/home/u/.cache/yarn"), snapshot), (Cleaner::Holder{"bash", ""}));
}

// On the kernel's own entries: a child of this test working inside a cache
// holds it; this process working there holds nothing (Tolm reading a folder
// is not a program using it).
TEST(ProcessSnapshot, TheKernelsWorkingFoldersRead) {
    Scratch dir;
    makeFolders(dir / "cache/sub");
    makeFolders(dir / "proc");
    char* previous = ::getcwd(nullptr, 0);
    ASSERT_NE(previous, nullptr);
    ASSERT_EQ(chdir((dir / "cache").c_str()), 0);
    const std::string self = std::to_string(getpid());
    ASSERT_EQ(symlink(("/proc/" + self).c_str(), (dir / "proc/" + self).c_str()), 0);
    const ProcessSnapshot alone = ProcessSnapshot::take(dir / "proc");
    ASSERT_EQ(chdir(previous), 0);
    std::free(previous);
    ASSERT_EQ(alone.processes().size(), 1u);
    EXPECT_EQ(alone.holdingOpen(dir / "cache"), nullptr);

    // A child that sleeps in dir/cache/sub, with nothing open there.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, (dir / "cache/sub").c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    char sleepTool[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {sleepTool, seconds, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, sleepTool, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const std::string pid = std::to_string(child);
    ASSERT_EQ(symlink(("/proc/" + pid).c_str(), (dir / "proc/" + pid).c_str()), 0);
    // The child is in its folder once its exe is the sleep program.
    ProcessSnapshot snapshot;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        snapshot = ProcessSnapshot::take(dir / "proc");
        if (snapshot.isRunning("sleep")) break;
        usleep(2000);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(snapshot.processes().size(), 2u);
    const ProcessEntry* holder = snapshot.holdingOpen(dir / "cache");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->pid, child);
    EXPECT_EQ(snapshot.holdingOpen(dir / "proc"), nullptr);
}
