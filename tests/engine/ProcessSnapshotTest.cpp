#include "engine/RunningApplications.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;

TEST(RunningApplications, ReadsCommAndExeFromAProcTree) {
    Scratch proc;
    writeFile(proc / "1/comm", "systemd\n");
    symlink("/usr/lib/systemd/systemd", (proc / "1/exe").c_str());
    writeFile(proc / "42/comm", "code\n");
    symlink("/usr/share/Code Editor/Code (deleted)", (proc / "42/exe").c_str());
    writeFile(proc / "43/comm", "code\n");  // a second process of the same program
    writeFile(proc / "77/comm", "");         // a kernel thread without exe
    writeFile(proc / "self/comm", "ignored\n");
    writeFile(proc / "sys/comm", "ignored\n");
    auto names = runningApplicationNames(proc.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Code", "code", "systemd"}));
}

TEST(RunningApplications, MissingProcGivesNothing) {
    Scratch dir;
    EXPECT_TRUE(runningApplicationNames(dir / "none").empty());
}

TEST(RunningApplications, LiveProcHoldsThisTest) {
    const auto names = runningApplicationNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "tolm_engine_tes"), names.end());  // comm keeps 15 bytes
    EXPECT_NE(std::find(names.begin(), names.end(), "tolm_engine_tests"), names.end());
}
