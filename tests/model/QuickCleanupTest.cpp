#include "model/QuickCleanup.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/reclaim/ItemSize.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/QuickCleanSummary.h"
#include "model/ResultFigures.h"
#include "support/CleanupRecords.h"
#include "support/ModelTestAccess.h"
#include "support/ReclaimFixtures.h"

using tolm::model::AppModelTestAccess;

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;

namespace {

class QuickCleanupTest : public FreshDataHome {
protected:
    // An application model on a backend that touches nothing, with the
    // running processes the test sets, surveying an empty folder afterwards.
    std::unique_ptr<AppModel> app(std::function<engine::ChildOutcome(const engine::ChildRequest&)> runTool = {}) {
        AppModel::Backend backend = inertBackend();
        backend.takeSnapshot = [this] { return engine::ProcessSnapshot(m_running); };
        if (runTool) backend.runTool = std::move(runTool);
        auto model = std::make_unique<AppModel>(backend);
        const std::string empty = dataHome() + "/empty";
        std::filesystem::create_directories(empty);
        model->settings().setScanRoots({empty});
        return model;
    }

    // Runs the quick clean-up and waits for the records it tells its caller.
    static std::vector<engine::Cleaner::Record> run(AppModel& model) {
        std::optional<std::vector<engine::Cleaner::Record>> records;
        QObject receiver;
        model.quickCleanup().run(&receiver, [&](const std::vector<engine::Cleaner::Record>& r) { records = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return records.has_value(); }, 10'000));
        model.cancelScan();
        return records.value_or(std::vector<engine::Cleaner::Record>());
    }

    // Looks at the running programs for the offer and waits for the look.
    static void look(AppModel& model) {
        model.quickCleanup().refreshOffer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.quickCleanup().lookingAtRunning(); }, 10'000));
    }

    std::vector<engine::ProcessEntry> m_running;
};

}  // namespace

// Health's button and the tray offer what the clean-up will really clean:
// the safe items less those a running program holds, by name, by the table
// of programs whose folders are named otherwise, or by an open file.
TEST_F(QuickCleanupTest, TheOfferLeavesOutWhatARunningProgramHolds) {
    auto model = app();
    AppModelTestAccess::setReclaimables(
        *model,
        {
            item("/h/.config/Code/Cache", 1'600'000, "electron_cache", engine::ReclaimSafety::safe),
            item("/h/.config/google-chrome/Default/Cache", 8'000'000, "electron_cache", engine::ReclaimSafety::safe),
            item("/h/.config/Signal/Cache", 2'000'000, "electron_cache", engine::ReclaimSafety::safe),
            item("/h/.cache/yarn", 700'000, "yarn_cache", engine::ReclaimSafety::safe),
            item("/h/p/__pycache__", 50'000, "python_pycache", engine::ReclaimSafety::safe),
            item("/h/p/node_modules", 9'000'000, "node_modules", engine::ReclaimSafety::regenerates),
        });
    look(*model);
    EXPECT_EQ(model->quickCleanup().offeredBytes(), 12'350'000);

    m_running = {{1, "code", "code", {}},
                 {2, "chrome", "chrome", {}},
                 {3, "signal-desktop", "signal-desktop", {}},
                 {4, "node", "node", {"/h/.cache/yarn/v6/.tmp/lock"}},
                 {5, "codec", "codec", {"/h/p/__pycache__-old/x.pyc"}}};
    look(*model);
    EXPECT_EQ(model->quickCleanup().offeredBytes(), 50'000);
    const auto offered = model->quickCleanup().offeredItems();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].path, "/h/p/__pycache__");
    // The survey's own figure still counts every safe item.
    EXPECT_EQ(safeReclaimableBytes(*model), 12'350'000);

    // What it then does agrees with what it offered, and its summary names
    // the programs as Reclaim's rows do.
    const std::vector<engine::Cleaner::Record> records = run(*model);
    const QuickCleanCounts outcome = quickCleanCounts(records);
    EXPECT_EQ(outcome.cleaned, 1);
    EXPECT_EQ(outcome.heldBack, 4);
    EXPECT_TRUE(
        quickCleanSummary(records, "/h").endsWith("Left 4 items alone while Chrome, node, Signal and VS Code run."))
        << quickCleanSummary(records, "/h").toStdString();
}

// The offer's look at the running programs runs off the main thread and
// the figure follows it when it is in; meanwhile the last figure stands,
// less what left the survey's list, and nothing the look has not judged.
TEST_F(QuickCleanupTest, TheOfferFollowsItsLookInTheBackground) {
    std::mutex lock;
    std::condition_variable opened;
    bool open = true;
    std::atomic<int> looks{0};
    std::atomic<int> onMainThread{0};
    const std::thread::id mainThread = std::this_thread::get_id();
    AppModel::Backend backend = inertBackend();
    backend.takeSnapshot = [&] {
        ++looks;
        if (std::this_thread::get_id() == mainThread) ++onMainThread;
        std::unique_lock held(lock);
        opened.wait(held, [&] { return open; });
        return engine::ProcessSnapshot({{1, "code", "code", {}}});
    };
    AppModel model(backend);
    QuickCleanup& cleanup = model.quickCleanup();
    QSignalSpy offer(&cleanup, &QuickCleanup::offerChanged);
    const engine::Reclaimable code =
        item("/h/.config/Code/Cache", 1'600'000, "electron_cache", engine::ReclaimSafety::safe);
    const engine::Reclaimable yarn = item("/h/.cache/yarn", 700'000, "yarn_cache", engine::ReclaimSafety::safe);
    const engine::Reclaimable pycache = item("/h/p/__pycache__", 50'000, "python_pycache", engine::ReclaimSafety::safe);
    // New items start a look of their own.
    AppModelTestAccess::setReclaimables(model, {code, yarn, pycache});
    EXPECT_EQ(cleanup.offeredBytes(), 0) << "nothing judged yet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cleanup.lookingAtRunning(); }, 10'000));
    EXPECT_EQ(cleanup.offeredBytes(), 750'000);
    EXPECT_EQ(offer.count(), 1);

    {
        std::lock_guard held(lock);
        open = false;
    }
    AppModelTestAccess::setReclaimables(model, {code, pycache});
    EXPECT_TRUE(cleanup.lookingAtRunning());
    // Asked again while it looks: one more look follows.
    cleanup.refreshOffer();
    EXPECT_EQ(cleanup.offeredBytes(), 50'000) << "the last figure, less what left the list";
    {
        std::lock_guard held(lock);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cleanup.lookingAtRunning(); }, 10'000));
    EXPECT_EQ(offer.count(), 2) << "the look that followed found the same offer";
    EXPECT_EQ(looks.load(), 3);
    EXPECT_EQ(onMainThread.load(), 0);
    EXPECT_EQ(cleanup.offeredBytes(), 50'000);

    // With no safe item the offer is settled without a look.
    AppModelTestAccess::setReclaimables(model, {});
    cleanup.refreshOffer();
    EXPECT_FALSE(cleanup.lookingAtRunning());
    EXPECT_EQ(cleanup.offeredBytes(), 0);
    EXPECT_EQ(looks.load(), 3);
}

// A change of the survey's items starts one look by itself, whichever
// screens show the offer; a look that finds the same items offered says
// nothing, one that finds others says so once.
TEST_F(QuickCleanupTest, TheSurveysItemsStartOneLookAndOnlyANewOfferIsAnnounced) {
    std::atomic<int> looks{0};
    AppModel::Backend backend = inertBackend();
    backend.takeSnapshot = [&] {
        ++looks;
        return engine::ProcessSnapshot({{1, "code", "code", {}}});
    };
    AppModel model(backend);
    QuickCleanup& cleanup = model.quickCleanup();
    QSignalSpy offer(&cleanup, &QuickCleanup::offerChanged);
    const auto settled = [&] { return QTest::qWaitFor([&] { return !cleanup.lookingAtRunning(); }, 10'000); };
    const engine::Reclaimable code =
        item("/h/.config/Code/Cache", 1'600'000, "electron_cache", engine::ReclaimSafety::safe);
    const engine::Reclaimable yarn = item("/h/.cache/yarn", 700'000, "yarn_cache", engine::ReclaimSafety::safe);
    const engine::Reclaimable pycache = item("/h/p/__pycache__", 50'000, "python_pycache", engine::ReclaimSafety::safe);

    AppModelTestAccess::setReclaimables(model, {code, yarn});
    ASSERT_TRUE(settled());
    EXPECT_EQ(looks.load(), 1);
    EXPECT_EQ(offer.count(), 1);
    EXPECT_EQ(cleanup.offeredBytes(), 700'000);

    // The same programs run: the same items are offered, and nothing is said.
    cleanup.refreshOffer();
    ASSERT_TRUE(settled());
    EXPECT_EQ(looks.load(), 2);
    EXPECT_EQ(offer.count(), 1);

    // The list in another order: looked at again, the same items offered.
    AppModelTestAccess::setReclaimables(model, {yarn, code});
    ASSERT_TRUE(settled());
    EXPECT_EQ(looks.load(), 3);
    EXPECT_EQ(offer.count(), 1);

    AppModelTestAccess::setReclaimables(model, {code, yarn, pycache});
    ASSERT_TRUE(settled());
    EXPECT_EQ(offer.count(), 2);
    EXPECT_EQ(cleanup.offeredBytes(), 750'000);
}

// A tool's clean-up counts by what its listed folder lost: one that freed
// nothing there is not reported as cleaned; one that did says so apart from
// what went to the Trash.
TEST_F(QuickCleanupTest, AToolCountsOnlyByWhatItsListedFolderLost) {
    const std::string home = dataHome() + "/home";
    tolm::test::writeFile(home + "/.npm/_cacache/blob", std::string(64 * 1024, 'n'));
    tolm::test::writeFile(home + "/.local/share/pnpm/store/v3/blob", std::string(64 * 1024, 'p'));
    const std::int64_t pnpmBefore = engine::sizeOfItem(home + "/.local/share/pnpm/store");
    // npm answers that it cleaned, and cleans nothing of the listed folder;
    // pnpm empties its listed store.
    auto model = app([&](const engine::ChildRequest& request) {
        if (request.args.front() == "pnpm") std::filesystem::remove_all(home + "/.local/share/pnpm/store/v3");
        return engine::ChildOutcome{true, {}, 0, false, "cleaned"};
    });
    engine::Reclaimable npm = item(home + "/.npm/_cacache", 70'000, "npm_cache", engine::ReclaimSafety::safe);
    npm.method =
        engine::ReclaimMethod::command("/usr/bin/env", {"npm", "cache", "clean", "--force", "--cache", home + "/.npm"});
    engine::Reclaimable pnpm =
        item(home + "/.local/share/pnpm/store", 70'000, "pnpm_store", engine::ReclaimSafety::safe);
    pnpm.method = engine::ReclaimMethod::command(
        "/usr/bin/env", {"pnpm", "store", "prune", "--store-dir", home + "/.local/share/pnpm/store"});

    AppModelTestAccess::setReclaimables(*model, {npm});
    QuickCleanCounts outcome = quickCleanCounts(run(*model));
    EXPECT_EQ(outcome.cleaned, 0);
    EXPECT_EQ(outcome.toolCleaned, 0);
    EXPECT_EQ(outcome.freedBytes, 0);
    EXPECT_EQ(outcome.toolFreedBytes, 0);
    EXPECT_EQ(outcome.failed, 0);

    AppModelTestAccess::setReclaimables(*model, {npm, pnpm});
    outcome = quickCleanCounts(run(*model));
    EXPECT_EQ(outcome.cleaned, 0);
    EXPECT_EQ(outcome.toolCleaned, 1);
    EXPECT_EQ(outcome.toolFreedBytes, pnpmBefore - engine::sizeOfItem(home + "/.local/share/pnpm/store"));
    EXPECT_GE(outcome.toolFreedBytes, 64 * 1024);
    EXPECT_EQ(outcome.freedBytes, 0);
}

// The summary counts the records: the first failure's line first, with the
// others counted and the home folder ("/h") written "~" in it, so a place
// that shows only its start shows it; then a folder that went, a tool by
// what its listed folder lost (one that freed nothing goes unmentioned), and
// the items running programs hold, naming the programs.
TEST(QuickCleanSummary, CountsTheRecords) {
    using engine::Cleaner::Record;
    const auto folder = [](const std::string& path, std::int64_t freed) {
        return tolm::test::removedRecord(item(path, freed, "yarn_cache", engine::ReclaimSafety::safe), freed);
    };
    const auto tool = [](const std::string& path, std::int64_t freed) {
        Record record =
            engine::Cleaner::toolRan(item(path, 1'000'000, "npm_cache", engine::ReclaimSafety::safe), "cleaned");
        record.outcome.freedBytes = freed;
        return record;
    };
    const auto held = [](const std::string& path, const std::string& program) {
        return engine::Cleaner::heldBy(item(path, 10, "electron_cache", engine::ReclaimSafety::safe), program);
    };
    const auto failed = [](const std::string& path, const std::string& message) {
        return engine::Cleaner::failedWith(item(path, 10, "yarn_cache", engine::ReclaimSafety::safe), message);
    };
    // A folder part of which could not be read gives back more than it
    // counted: the figure says "at least".
    const auto partly = [&folder](const std::string& path, std::int64_t freed) {
        Record record = folder(path, freed);
        record.outcome.freedComplete = false;
        return record;
    };
    // One on a volume that can share blocks between files may give back
    // less: "up to".
    const auto shared = [&folder](const std::string& path, std::int64_t freed) {
        Record record = folder(path, freed);
        record.outcome.freedShared = true;
        return record;
    };
    const struct {
        std::vector<Record> records;
        QString text;
    } cases[] = {
        {{}, "Moved 0 items to the Trash; 0 bytes comes back once the Trash is emptied."},
        {{folder("/h/a", 1'000'000), folder("/h/b", 2'000'000)},
         "Moved 2 items to the Trash; 3 MB comes back once the Trash is emptied."},
        {{tool("/h/.npm", 120'000'000), tool("/h/.pnpm", 0)}, "Cleaned 1 item with its own tool, freeing 120 MB."},
        {{folder("/h/a", 5'000), tool("/h/.npm", 3'000), tool("/h/.pnpm", 4'000),
          held("/h/.config/Code/Cache", "VS Code")},
         "Moved 1 item to the Trash; 5 KB comes back once the Trash is emptied.\n"
         "Cleaned 2 items with their own tools, freeing 7 KB.\n"
         "Left 1 item alone while VS Code runs."},
        {{held("/h/.config/Code/Cache", "VS Code"), held("/h/.config/google-chrome/Default/Cache", "Chrome"),
          held("/h/.config/Code/GPUCache", "VS Code")},
         "Moved 0 items to the Trash; 0 bytes comes back once the Trash is emptied.\n"
         "Left 3 items alone while Chrome and VS Code run."},
        {{folder("/h/a", 1'000), failed("/h/b", "Couldn't move /h/b to the Trash: Permission denied"),
          failed("/h/c", "exit 1: no cache"), held("/h/.config/Code/Cache", "VS Code")},
         "Couldn't move ~/b to the Trash: Permission denied (and 1 more)\n"
         "Moved 1 item to the Trash; 1 KB comes back once the Trash is emptied.\n"
         "Left 1 item alone while VS Code runs."},
        {{failed("/h/.cache/yarn", "/h/.cache/yarn was not moved to the Trash: it has changed since it was listed."),
          failed("/mnt/h/x", "Couldn't move /mnt/h/x to the Trash: Permission denied")},
         "~/.cache/yarn was not moved to the Trash: it has changed since it was listed. (and 1 more)\n"
         "Moved 0 items to the Trash; 0 bytes comes back once the Trash is emptied."},
        {{folder("/h/a", 1'000'000), partly("/h/b", 2'000'000)},
         "Moved 2 items to the Trash; at least 3 MB comes back once the Trash is emptied."},
        {{folder("/h/a", 1'000'000), shared("/h/b", 2'000'000)},
         "Moved 2 items to the Trash; up to 3 MB comes back once the Trash is emptied."},
        {{partly("/h/a", 1'000'000), shared("/h/b", 2'000'000)},
         "Moved 2 items to the Trash; about 3 MB comes back once the Trash is emptied."},
    };
    for (const auto& c : cases) EXPECT_EQ(quickCleanSummary(c.records, "/h"), c.text);
}
