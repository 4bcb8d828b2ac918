#include "engine/ProcessSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Cleaner.h"
#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// A fake /proc: one folder per process with its comm and, when given, an
// exe link.
void addProcess(const Scratch& proc, const std::string& pid, const std::string& comm, const std::string& exe = {}) {
    writeFile(proc / (pid + "/comm"), comm + "\n");
    if (!exe.empty()) symlink(exe.c_str(), (proc / (pid + "/exe")).c_str());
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
    const ProcessSnapshot snapshot = ProcessSnapshot::take(dir / "proc");
    ASSERT_EQ(snapshot.processes().size(), 1u);
    const auto names = snapshot.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "tolm_engine_tes"), names.end());  // comm keeps 15 bytes
    EXPECT_NE(std::find(names.begin(), names.end(), "tolm_engine_tests"), names.end());
    EXPECT_TRUE(snapshot.isRunning("TOLM_ENGINE_TESTS"));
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
