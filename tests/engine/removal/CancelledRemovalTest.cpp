// A removal told to stop (the application quits): nothing begun does
// anything, and a permanent removal under way stops between entries and
// puts what is left back under the item's own name.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/removal/FreedWhenEmptied.h"
#include "engine/removal/PermanentRemover.h"
#include "engine/removal/SafeRemoval.h"
#include "engine/removal/StagedRemoval.h"
#include "engine/removal/Trash.h"
#include "support/FolderHold.h"
#include "support/ManyFiles.h"
#include "support/ReclaimFixtures.h"
#include "support/StagedRemovals.h"
#include "support/TrashContents.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

RemovalRules rulesWith(std::shared_ptr<CancelFlag> cancel) {
    RemovalRules rules;
    rules.home = tempHome();
    rules.cancel = std::move(cancel);
    return rules;
}

// Removes item for good while another thread, once the removal has begun
// (its staged name shows), runs meanwhile() and raises the flag.
RemovalOutcome removeAndStopMidway(
    const std::string& item, const std::function<void()>& meanwhile = [] {}) {
    const auto cancel = std::make_shared<CancelFlag>();
    const std::string folder = std::filesystem::path(item).parent_path().string();
    std::thread stopper([&] {
        for (int i = 0; i < 150'000 && stagedIn(folder).empty(); ++i) ::usleep(200);
        meanwhile();
        cancel->raise();
    });
    RemovalOutcome outcome = removeItem(listedNow(item), RemovalMode::permanent, rulesWith(cancel));
    stopper.join();
    return outcome;
}

}  // namespace

TEST(CancelledRemoval, NothingBegunOnceTheFlagIsUp) {
    Scratch dir;
    makeFiles(dir / "item", 10);
    writeFile(dir / "file");
    const auto cancel = std::make_shared<CancelFlag>();
    cancel->raise();
    for (const RemovalMode mode : {RemovalMode::permanent, RemovalMode::trash}) {
        for (const std::string& path : {dir / "item", dir / "file"}) {
            const RemovalOutcome outcome = removeItem(listedNow(path), mode, rulesWith(cancel));
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::failed) << path;
            EXPECT_EQ(outcome.error, ECANCELED) << path;
            EXPECT_FALSE(outcome.message.empty()) << path;
        }
    }
    EXPECT_EQ(filesBelow(dir / "item"), 10);
    EXPECT_TRUE(exists(dir / "file"));
    EXPECT_TRUE(stagedIn(dir.path()).empty());

    // The remover and the Trash's freed figure stop before their first entry.
    RemovalOptions options;
    options.cancel = cancel.get();
    const RemovalReport report = removePermanently(dir / "item", options);
    EXPECT_FALSE(report.removed);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].error, ECANCELED);
    EXPECT_EQ(filesBelow(dir / "item"), 10);
    FreedWalkOptions walk;
    walk.cancel = cancel.get();
    struct stat st;
    ASSERT_EQ(::lstat((dir / "item").c_str(), &st), 0);
    EXPECT_FALSE(freedWhenEmptied(AT_FDCWD, dir / "item", st, walk).complete);
}

// Stopped mid-way: what is left is back under the item's own name, and
// neither a hidden name nor a record stays.
TEST(CancelledRemoval, AStoppedPermanentRemovalPutsWhatIsLeftBack) {
    Scratch dir;
    makeFiles(dir / "item", 20'000);
    const RemovalOutcome outcome = removeAndStopMidway(dir / "item");
    EXPECT_EQ(outcome.result, RemovalOutcome::Result::failed);
    EXPECT_EQ(outcome.error, ECANCELED);
    EXPECT_TRUE(stagedIn(dir.path()).empty());
    const long left = filesBelow(dir / "item");
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 20'001);
    EXPECT_TRUE(stagedRemovalRecordFiles().empty());
}

// Its name taken while it was removed: what is left stays under the hidden
// name, the outcome says which, and its record stays.
TEST(CancelledRemoval, WithItsNameTakenWhatIsLeftStaysOnRecord) {
    Scratch dir;
    makeFiles(dir / "item", 20'000);
    const RemovalOutcome outcome = removeAndStopMidway(dir / "item", [&] { makeFolders(dir / "item/new"); });
    EXPECT_EQ(outcome.error, ECANCELED);
    const std::vector<std::string> staged = stagedIn(dir.path());
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_NE(outcome.message.find(staged.front()), std::string::npos) << outcome.message;
    EXPECT_GT(filesBelow(dir / staged.front()), 0);
    EXPECT_TRUE(exists(dir / "item/new"));
    ASSERT_EQ(stagedRemovalRecordFiles().size(), 1u);

    // Its removal has ended, though this process runs on: a recovery tries
    // it again and, the name still taken, gives it as left over (for the
    // survey to list), its record kept.
    const StagedRecovery recovery = recoverStagedRemovals();
    EXPECT_TRUE(recovery.running.empty());
    ASSERT_EQ(recovery.leftOver.size(), 1u);
    EXPECT_EQ(recovery.leftOver[0].stagedPath(), dir / staged.front());
    EXPECT_EQ(recovery.leftOver[0].original, "item");
    EXPECT_TRUE(exists(dir / staged.front()));
    EXPECT_EQ(stagedRemovalRecordFiles().size(), 1u);
    for (const std::string& file : stagedRemovalRecordFiles()) ::unlink(file.c_str());
}

// Stopped while the Trash's freed figure is measured (a walk of the whole
// item, before the move): the item is not moved. The walk is held in the
// second of the item's folders until the stop comes, whatever the load.
TEST(CancelledRemoval, AMoveToTheTrashStoppedWhileItIsMeasuredDoesNotMove) {
    constexpr int kParts = 10;
    Scratch dir;
    const std::string item = dir / "item";
    for (int i = 0; i < kParts; ++i) writeFile(item + "/part" + std::to_string(i) + "/f", "");
    const std::vector<std::string> trashed = trashedNames();
    const auto cancel = std::make_shared<CancelFlag>();
    FolderHold hold("part", 2);
    hold.arm();
    std::atomic<bool> done = false;
    std::thread stopper([&] {
        while (!hold.held() && !done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancel->raise();
    });
    const RemovalOutcome outcome = removeItem(listedNow(item), RemovalMode::trash, rulesWith(cancel));
    done = true;
    stopper.join();
    EXPECT_EQ(hold.entered(), 2);
    EXPECT_EQ(outcome.result, RemovalOutcome::Result::failed);
    EXPECT_EQ(outcome.error, ECANCELED);
    EXPECT_EQ(filesBelow(item), kParts);
    EXPECT_EQ(trashedNames(), trashed);
}
