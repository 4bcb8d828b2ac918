#include "engine/removal/StagedRemoval.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/reclaim/ChildProcess.h"
#include "engine/removal/ProcessSnapshot.h"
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
    return StagedRemoval{pid,    startTime, st.st_dev, static_cast<std::uint64_t>(st.st_ino),
                         folder, staged,    original,  identityAt(AT_FDCWD, (folder + "/" + staged).c_str())};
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
    const StagingRecord underWay(oursFolder.get(), dir / "ours", ours.staged, ours.original, ours.item);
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
        StagingRecord record(folder.get(), dir.path(), ours.staged, ours.original, ours.item);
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

// A survey finds an item under a staged name wherever it lies now: it goes
// back under its own name, in that folder, only where a record of this
// installation leads to it. A name that merely looks staged (a cloned
// repository can carry ".tolm-removing-2147483647-0-0-.git") is an ordinary
// one, whatever process its PID names: never renamed.
TEST_F(StagedRemovalTest, OnlyWhatARecordLeadsToGoesBackWhereItLies) {
    const MadeUpProcess stillThere(4242, 777);
    const std::string cutToFit(NAME_MAX - std::string(kStagedNamePrefix).size() - 11, 'a');
    const struct {
        const char* name;
        pid_t pid;
        std::string original;
        bool recorded;
        bool taken;
        PutBack expected;
    } cases[] = {
        {"recorded, free", kEnded, "node_modules", true, false, PutBack::done},
        {"recorded, its name taken", kEnded, "node_modules", true, true, PutBack::taken},
        {"recorded, its process runs", 4242, "node_modules", true, false, PutBack::underWay},
        {"recorded, its name cut to fit", kEnded, cutToFit, true, false, PutBack::done},
        {"no record, no process", 2147483647, ".git", false, false, PutBack::noRecord},
        {"no record, its process runs", 4242, ".git", false, false, PutBack::noRecord},
        {"no record, this process's prefix", ::getpid(), ".git", false, false, PutBack::noRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        makeFolders(dir / "was");
        StagedRemoval left = stagedBy(c.pid, dir / "was", c.original, c.pid == 4242 ? 777 : 0);
        if (c.recorded) {
            ASSERT_FALSE(writeStagedRemoval(left).empty());
        }
        // The folder holding it moved since: the record's folder leads nowhere.
        ASSERT_EQ(::rename((dir / "was").c_str(), (dir / "now").c_str()), 0);
        left.folder = dir / "now";
        if (c.taken) writeFile(dir / ("now/" + c.original + "/new"));

        const PutBackOutcome outcome = putBackWhereItLies(left.stagedPath());
        EXPECT_EQ(outcome.result, c.expected);
        EXPECT_EQ(outcome.original, c.recorded ? c.original : "");
        const bool back = c.expected == PutBack::done;
        EXPECT_EQ(exists(dir / ("now/" + c.original + "/inside")), back);
        EXPECT_EQ(exists(left.stagedPath()), !back);
        EXPECT_EQ(stagedRemovalRecordFiles().size(), c.recorded && !back ? 1u : 0u);
        dropRecords();
    }
    EXPECT_EQ(putBackWhereItLies("/nowhere/" + std::string(kStagedNamePrefix) + "999999-0-1-x").result, PutBack::gone);
}

// A record leads to the item it was written for, not to whatever lies under
// its staged name now; and a record of the older format, which does not
// say which item, leads nowhere.
TEST_F(StagedRemovalTest, ARecordLeadsOnlyToTheItemItWasWrittenFor) {
    const struct {
        const char* name;
        void (*write)(const StagedRemoval& left);
    } cases[] = {
        {"another item under its staged name",
         [](const StagedRemoval& left) {
             ASSERT_FALSE(writeStagedRemoval(left).empty());
             ASSERT_EQ(::rename(left.stagedPath().c_str(), (left.folder + "/elsewhere").c_str()), 0);
             writeFile(left.stagedPath() + "/inside");
         }},
        {"a record of the older format",
         [](const StagedRemoval& left) {
             makeFolders(stagedRemovalRecords());
             std::string text = "tolm staged removal 1\n";
             for (const std::string& field :
                  {std::to_string(left.pid), std::string("0"), std::to_string(left.folderDevice),
                   std::to_string(left.folderInode), left.folder, left.staged, left.original})
                 text += field + '\0';
             writeFile(stagedRemovalRecords() + "/older.record", text);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        const StagedRemoval left = stagedBy(kEnded, dir.path(), ".git");
        c.write(left);

        const StagedRecovery recovery = recoverStagedRemovals();
        EXPECT_TRUE(recovery.putBack.empty());
        EXPECT_EQ(putBackWhereItLies(left.stagedPath()).result, PutBack::noRecord);
        EXPECT_TRUE(exists(left.stagedPath() + "/inside"));
        EXPECT_FALSE(exists(dir / ".git"));
        dropRecords();
    }
}

// A record whose folder is not at its path (moved, and another folder made
// under that path) renames nothing there: what lies there now is another
// item. It is kept, and leads a survey to its item in the folder that moved.
TEST_F(StagedRemovalTest, ARecordWhoseFolderMovedIsKeptForWhereItWent) {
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
    EXPECT_EQ(stagedRemovalRecordFiles().size(), 1u);

    ASSERT_EQ(recovery.elsewhere.size(), 1u);
    EXPECT_EQ(putBackWhereItLies(dir / ("moved/" + left.staged)).result, PutBack::done);
    EXPECT_TRUE(exists(dir / "moved/item/inside"));
    EXPECT_TRUE(stagedRemovalRecordFiles().empty());
}

// A record that does not read as one may be one being written: it is left
// alone, and so is anything else in the folder.
TEST_F(StagedRemovalTest, AnUnreadableRecordIsLeftAlone) {
    makeFolders(stagedRemovalRecords());
    writeFile(stagedRemovalRecords() + "/half.record", "tolm staged removal 2\n4242");
    const StagedRecovery recovery = recoverStagedRemovals();
    EXPECT_TRUE(recovery.putBack.empty() && recovery.leftOver.empty() && recovery.running.empty());
    EXPECT_EQ(stagedRemovalRecordFiles().size(), 1u);
}
