#include "engine/StagedRemoval.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ChildProcess.h"
#include "engine/Descriptor.h"
#include "engine/ProcessSnapshot.h"
#include "support/ReclaimFixtures.h"
#include "support/StagedRemovals.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

void dropRecords() {
    for (const std::string& file : stagedRemovalRecordFiles()) ::unlink(file.c_str());
}

// A PID no process has in the made-up process list of the tests.
constexpr pid_t kEnded = 999'999;

// The record a removal of folder/original by process pid would have left,
// its item already staged (with one file inside).
StagedRemoval stagedBy(pid_t pid, const std::string& folder, const std::string& original, std::uint64_t startTime = 0) {
    struct stat st;
    EXPECT_EQ(::stat(folder.c_str(), &st), 0);
    const std::string staged = std::string(kStagedNamePrefix) + std::to_string(pid) + "-0-1-" + original;
    writeFile(folder + "/" + staged + "/inside");
    return StagedRemoval{pid, startTime, st.st_dev, static_cast<std::uint64_t>(st.st_ino), folder, staged, original};
}

// A process of the made-up list, with the start time its stat file gives.
class MadeUpProcess {
public:
    MadeUpProcess(pid_t pid, std::uint64_t startTime) : m_folder(processRoot() + "/" + std::to_string(pid)) {
        // The name holds what would confuse a reader counting spaces.
        std::string stat = std::to_string(pid) + " (a ) b) S";
        for (int field = 4; field <= 21; ++field) stat += " 0";
        stat += " " + std::to_string(startTime) + " 0 0";
        writeFile(m_folder + "/stat", stat);
    }
    ~MadeUpProcess() { std::filesystem::remove_all(m_folder); }

private:
    std::string m_folder;
};

class StagedRemovalTest : public ::testing::Test {
protected:
    void SetUp() override { dropRecords(); }
    void TearDown() override { dropRecords(); }
};

}  // namespace

TEST(StagedRemovalNames, CarryTheProcessAndTheOwnNameAndFitAFileName) {
    const std::string name = stagedNameFor("node_modules");
    EXPECT_TRUE(name.starts_with(std::string(kStagedNamePrefix) + std::to_string(::getpid()) + "-")) << name;
    EXPECT_TRUE(name.ends_with("-node_modules")) << name;
    EXPECT_NE(stagedNameFor("node_modules"), name);
    EXPECT_EQ(stagerOf(name), ::getpid());

    // A long name is cut where a character starts.
    std::string long_;
    for (int i = 0; i < 200; ++i) long_ += "\xc3\xa9";  // é
    const std::string cut = stagedNameFor(long_);
    EXPECT_LE(cut.size(), 255u);
    EXPECT_TRUE(isValidUtf8(cut)) << cut;
    EXPECT_TRUE(cut.ends_with("\xc3\xa9")) << cut;

    for (const char* other : {"node_modules", ".tolm-removing-", ".tolm-removing-x-1", ".tolm-removing--1", ""})
        EXPECT_FALSE(stagerOf(other).has_value()) << other;

    // The own name reads back from a staged name, unless it may have been cut.
    EXPECT_EQ(originalNameIn(name), "node_modules");
    EXPECT_EQ(originalNameIn(stagedNameFor("a-b-c")), "a-b-c");
    EXPECT_FALSE(originalNameIn(cut).has_value()) << cut;
    for (const char* other :
         {"node_modules", ".tolm-removing-1-2-3-", ".tolm-removing-1-2-x-name", ".tolm-removing-1-2"})
        EXPECT_FALSE(originalNameIn(other).has_value()) << other;
}

// A record left by a process that has ended: the item goes back under its
// own name and the record goes.
TEST_F(StagedRemovalTest, WhatAnEndedProcessLeftGoesBackUnderItsName) {
    Scratch dir;
    const StagedRemoval left = stagedBy(kEnded, dir.path(), "node_modules");
    ASSERT_FALSE(writeStagedRemoval(left).empty());

    const StagedRecovery recovery = recoverStagedRemovals();
    ASSERT_EQ(recovery.putBack.size(), 1u);
    EXPECT_EQ(recovery.putBack[0].stagedPath(), left.stagedPath());
    EXPECT_TRUE(recovery.leftOver.empty());
    EXPECT_TRUE(exists(dir / "node_modules/inside"));
    EXPECT_FALSE(exists(left.stagedPath()));
    EXPECT_TRUE(stagedRemovalRecordFiles().empty());
}

// Its name taken meanwhile: it stays under the staged name, and so does its
// record, until it is gone.
TEST_F(StagedRemovalTest, WithItsNameTakenItStaysAndSoDoesItsRecord) {
    Scratch dir;
    const StagedRemoval left = stagedBy(kEnded, dir.path(), "node_modules");
    ASSERT_FALSE(writeStagedRemoval(left).empty());
    writeFile(dir / "node_modules/new");

    StagedRecovery recovery = recoverStagedRemovals();
    ASSERT_EQ(recovery.leftOver.size(), 1u);
    EXPECT_EQ(recovery.leftOver[0].original, "node_modules");
    EXPECT_TRUE(recovery.putBack.empty());
    EXPECT_TRUE(exists(left.stagedPath() + "/inside"));
    EXPECT_FALSE(exists(dir / "node_modules/inside"));
    EXPECT_EQ(stagedRemovalRecordFiles().size(), 1u);

    // Removed since: nothing is left to recover.
    removePermanently(left.stagedPath());
    recovery = recoverStagedRemovals();
    EXPECT_TRUE(recovery.leftOver.empty());
    EXPECT_TRUE(stagedRemovalRecordFiles().empty());
}

// Never touched while its process runs: this process, or a process of that
// PID that started when the record says. A process of the same PID that
// started at another time is another process.
TEST_F(StagedRemovalTest, AnItemWhoseProcessRunsIsLeftAlone) {
    Scratch dir;
    makeFolders(dir / "ours");
    makeFolders(dir / "running");
    makeFolders(dir / "reused");
    const StagedRemoval ours = stagedBy(::getpid(), dir / "ours", "a");
    const StagedRemoval running = stagedBy(4242, dir / "running", "b", 777);
    const StagedRemoval reused = stagedBy(4243, dir / "reused", "c", 777);
    const Descriptor oursFolder(::open((dir / "ours").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const StagingRecord underWay(oursFolder.get(), dir / "ours", ours.staged, ours.original);
    for (const StagedRemoval* removal : {&running, &reused}) ASSERT_FALSE(writeStagedRemoval(*removal).empty());
    const MadeUpProcess stillThere(4242, 777);
    const MadeUpProcess startedSince(4243, 778);

    EXPECT_TRUE(stagerRunning(::getpid()));
    EXPECT_TRUE(stagerRunning(4242, 777));
    EXPECT_TRUE(stagerRunning(4242));
    EXPECT_FALSE(stagerRunning(4243, 777));
    EXPECT_FALSE(stagerRunning(kEnded));

    const StagedRecovery recovery = recoverStagedRemovals();
    EXPECT_EQ(recovery.running.size(), 2u);
    ASSERT_EQ(recovery.putBack.size(), 1u);
    EXPECT_EQ(recovery.putBack[0].original, "c");
    EXPECT_TRUE(exists(ours.stagedPath()));
    EXPECT_TRUE(exists(running.stagedPath()));
    EXPECT_TRUE(exists(dir / "reused/c/inside"));
    EXPECT_EQ(stagedRemovalRecordFiles().size(), 2u);
}

// A staged name of this process whose removal has ended (what it left when
// its name was taken, or what an earlier process of the same PID left) is no
// longer under way: it goes back once its name is free.
TEST_F(StagedRemovalTest, WhatThisProcessLeftGoesBackOnceItsRemovalHasEnded) {
    Scratch dir;
    const StagedRemoval ours = stagedBy(::getpid(), dir.path(), "node_modules");
    {
        const Descriptor folder(::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        StagingRecord record(folder.get(), dir.path(), ours.staged, ours.original);
        EXPECT_TRUE(stagingUnderWay(ours.staged));
        EXPECT_TRUE(recoverStagedRemovals().putBack.empty());
        record.keep();
    }
    EXPECT_FALSE(stagingUnderWay(ours.staged));

    const StagedRecovery recovery = recoverStagedRemovals();
    ASSERT_EQ(recovery.putBack.size(), 1u);
    EXPECT_TRUE(exists(dir / "node_modules/inside"));
    EXPECT_FALSE(exists(ours.stagedPath()));
    EXPECT_TRUE(stagedRemovalRecordFiles().empty());
}

// Where no record leads (the folder holding it was moved, or none could be
// written), what is found under a staged name goes back under the name it
// was made from, in the folder where it lies now; unless that name is
// taken, its removal is under way, or the staged name may hold only the
// start of the own name.
TEST_F(StagedRemovalTest, WhatLiesWhereNoRecordLeadsGoesBackWhereItLies) {
    const MadeUpProcess stillThere(4242, 777);
    const std::string cutToFit(NAME_MAX - std::string(kStagedNamePrefix).size() - 11, 'a');
    const struct {
        const char* name;
        pid_t pid;
        std::string original;
        bool taken;
        PutBack expected;
    } cases[] = {
        {"free", kEnded, "node_modules", false, PutBack::done},
        {"taken", kEnded, "node_modules", true, PutBack::taken},
        {"under way", 4242, "node_modules", false, PutBack::underWay},
        {"cut to fit", kEnded, cutToFit, false, PutBack::notDone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        const StagedRemoval left = stagedBy(c.pid, dir.path(), c.original);
        if (c.taken) writeFile(dir / (c.original + "/new"));
        EXPECT_EQ(putBackWhereItLies(left.stagedPath()), c.expected);
        EXPECT_EQ(exists(dir / (c.original + "/inside")), c.expected == PutBack::done);
        EXPECT_EQ(exists(left.stagedPath()), c.expected != PutBack::done);
    }
    EXPECT_EQ(putBackWhereItLies("/nowhere/" + std::string(kStagedNamePrefix) + "999999-0-1-x"), PutBack::gone);
}

// A record whose folder is gone, or is another folder now, says nothing
// about where the item went: it is dropped, and nothing is renamed.
TEST_F(StagedRemovalTest, ARecordWhoseFolderIsAnotherNowIsDropped) {
    Scratch dir;
    makeFolders(dir / "was");
    const StagedRemoval left = stagedBy(kEnded, dir / "was", "item");
    ASSERT_FALSE(writeStagedRemoval(left).empty());
    ASSERT_EQ(::rename((dir / "was").c_str(), (dir / "moved").c_str()), 0);
    writeFile(left.stagedPath() + "/inside");  // a folder of the same path, with an item of the same name

    const StagedRecovery recovery = recoverStagedRemovals();
    EXPECT_TRUE(recovery.putBack.empty());
    EXPECT_TRUE(recovery.leftOver.empty());
    EXPECT_TRUE(exists(left.stagedPath()));
    EXPECT_FALSE(exists(dir / "was/item"));
    EXPECT_TRUE(stagedRemovalRecordFiles().empty());
}

// A record that does not read as one may be one being written: it is left
// alone, and so is anything else in the folder.
TEST_F(StagedRemovalTest, AnUnreadableRecordIsLeftAlone) {
    makeFolders(stagedRemovalRecords());
    writeFile(stagedRemovalRecords() + "/half.record", "tolm staged removal 1\n4242");
    const StagedRecovery recovery = recoverStagedRemovals();
    EXPECT_TRUE(recovery.putBack.empty() && recovery.leftOver.empty() && recovery.running.empty());
    EXPECT_EQ(stagedRemovalRecordFiles().size(), 1u);
}
