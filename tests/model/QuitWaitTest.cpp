// What a quit may wait for: destroying the application model while the
// Trash is emptied or measured, while a duplicate's bytes are compared right
// before its move, while a cache's own tool runs, while a folder is measured
// or while an administrator command waits for its prompt, ends well within
// a second, and leaves what it had not done as it was. The walks are held
// inside a folder of a small tree until the quit (FolderHold), so each test
// shows where the walk stopped; bench/quit-waiting times the same quits on
// a tree of 100,000 entries.

#include <QElapsedTimer>
#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/common/ItemIdentity.h"
#include "engine/duplicates/DuplicateFinder.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ProcessSnapshot.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppsModel.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/DuplicatesModel.h"
#include "model/MaintenanceModel.h"
#include "model/ModuleModels.h"
#include "model/PrivacyModel.h"
#include "model/SnapshotModel.h"
#include "model/TrashFigures.h"
#include "services/AdminRunner.h"
#include "services/SnapshotSource.h"
#include "support/FolderHold.h"
#include "support/ManyFiles.h"
#include "support/ModelTestAccess.h"
#include "support/OpenFiles.h"
#include "support/ReclaimFixtures.h"
#include "support/TempHome.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
using tolm::test::filesBelow;
using tolm::test::holdsOpen;
using tolm::test::makeFiles;
namespace fs = std::filesystem;

namespace {

// The small tree: a few parts of a few files each. A walk is held as it
// enters the second part, so the first part is behind it and the rest ahead.
constexpr int kParts = 10;
constexpr int kPartFiles = 20;
constexpr const char* kPart = "quit-part";
constexpr int kHeldPart = 2;
// How long a quit may take: the hold proves where the work stopped; this
// bound only catches a quit that waits for something, and leaves room for a
// loaded machine's teardown.
constexpr qint64 kBoundMs = 5000;

// Destroys the model, as a quit does; how long it took, in milliseconds.
template <class Model>
qint64 quitTime(std::unique_ptr<Model>& model) {
    QElapsedTimer clock;
    clock.start();
    model.reset();
    const qint64 elapsed = clock.elapsed();
    std::printf("    quit took %lld ms\n", static_cast<long long>(elapsed));
    return elapsed;
}

// The small tree under path: its parts, each with one folder of files.
void makeSmallTree(const std::string& path) {
    for (int part = 0; part < kParts; ++part) {
        makeFiles(path + "/" + kPart + std::to_string(part), kPartFiles, kPartFiles);
    }
}

// Local snapshots that can always be thinned.
class ThinningSource final : public services::SnapshotSource {
public:
    services::SnapshotList list(const std::string&) const override { return {}; }
    std::string thinLine(std::int64_t, int, const std::string&) const override { return "thin"; }
    std::string deleteLine(const services::LocalSnapshot&) const override { return "delete"; }
};

class QuitWait : public FreshDataHomeAndScratch {};

}  // namespace

// A Trash holding a folder: quitting while it is emptied, or while it is
// measured, does not wait for the rest. The walk stops in the part it was
// in when the quit came and begins no other. Emptying cut short leaves the
// folder, what is left of it, in the Trash with its description, so it can
// still be put back.
TEST_F(QuitWait, QuittingStopsEmptyingOrMeasuringTheTrash) {
    const std::string trash = engine::homeTrashFolder();
    const std::string entry = trash + "/files/big";
    const std::string info = trash + "/info/big.trashinfo";

    struct Way {
        const char* name;
        void (*start)(AppModel& app);
        int partsGone;  // the parts walked before the held one, and removed
    };
    const Way ways[] = {
        {"emptying", [](AppModel& app) { app.trashFigures()->empty(); }, kHeldPart - 1},
        {"measuring", [](AppModel& app) { app.trashFigures()->refresh(); }, 0},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        fs::remove_all(entry);
        makeSmallTree(entry);
        fs::create_directories(trash + "/info");
        std::ofstream(info) << "[Trash Info]\nPath=" << scratch() << "/big\nDeletionDate=2026-12-16T10:00:00\n";
        const long before = filesBelow(entry);

        tolm::test::FolderHold hold(kPart, kHeldPart);
        hold.arm();
        auto app = std::make_unique<AppModel>(systemBackend());
        way.start(*app);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hold.held(); }, 60'000)) << "the walk never reached the part";

        EXPECT_LT(quitTime(app), kBoundMs);
        EXPECT_EQ(hold.entered(), kHeldPart) << "a part begun after the quit";
        EXPECT_TRUE(fs::is_directory(entry));
        // Nothing of the part it stopped in went.
        EXPECT_EQ(filesBelow(entry), before - way.partsGone * kPartFiles);
        EXPECT_TRUE(fs::exists(info));
    }
}

// Two large copies of one file: quitting while the copy's bytes are compared
// with the kept copy's, right before the copy would move, does not wait for
// the compare; the copy is not moved.
TEST_F(QuitWait, QuittingStopsADuplicatesByteCompare) {
    // Sparse: seconds of reading, and no disk space.
    constexpr std::int64_t kSize = std::int64_t{2} << 30;
    const std::string kept = scratch() + "/kept.img";
    const std::string copy = scratch() + "/copy.img";
    std::vector<engine::DuplicateCopy> copies;
    for (const std::string& path : {kept, copy}) {
        std::ofstream(path).close();
        fs::resize_file(path, static_cast<std::uintmax_t>(kSize));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        copies.push_back({path,
                          {st.st_dev, st.st_ino},
                          engine::timePointFrom(st.st_mtim.tv_sec, st.st_mtim.tv_nsec),
                          engine::identityAt(path).incarnation});
    }
    const engine::DuplicateGroup group{"sparse-" + std::to_string(kSize), kSize, copies};

    auto app = std::make_unique<AppModel>(systemBackend());
    DuplicatesModel& duplicates = *app->modules().duplicates();
    DuplicatesModelTestAccess::setGroups(duplicates, {group});
    duplicates.trashDuplicates(group.hash, kept);
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsOpen(copy); }, 30'000)) << "the compare never began";

    EXPECT_LT(quitTime(app), kBoundMs);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(kept));
}

// A cache's own tool is running when the application quits: it is asked to
// end, and ended when it does not, so the quit does not wait for it.
TEST_F(QuitWait, QuittingEndsACacheToolThatIsRunning) {
    struct Way {
        const char* name;
        const char* script;  // $0: a file the tool makes once it runs
    };
    const Way ways[] = {
        {"a tool that ends when asked", ": > \"$0\"; sleep 20"},
        {"a tool that will not end when asked", "trap '' TERM; : > \"$0\"; for i in $(seq 400); do sleep 0.05; done"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string cache = scratch() + "/cache";
        fs::create_directories(cache);
        const std::string running = scratch() + "/running";
        fs::remove(running);
        const engine::Reclaimable tool = tolm::test::commandItem(cache, "/bin/sh", {"-c", way.script, running});

        auto app = std::make_unique<AppModel>(systemBackend());
        app->modules().cleanup()->cleanupRun().clean({tool}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(running); }, 30'000)) << "the tool never ran";

        EXPECT_LT(quitTime(app), kBoundMs);
        EXPECT_TRUE(fs::is_directory(cache));
    }
}

// The model measures a folder in the background: an application's data or
// its leftovers, a browser's cache, a cache before its own tool runs. A quit
// does not wait for the walk: it stops in the part it was in.
TEST_F(QuitWait, QuittingStopsMeasuringAFolder) {
    const std::string tree = scratch() + "/tree";
    makeSmallTree(tree);
    const std::string home = tolm::test::tempHome();
    // An application named Atlas: its data folder is what the Apps screen measures.
    const std::string appImage = home + "/Applications/Atlas.AppImage";
    fs::create_directories(home + "/Applications");
    std::ofstream(appImage) << "#!/bin/sh\n";

    using Hold = tolm::test::FolderHold;
    struct Way {
        const char* name;
        std::string place;  // where the tree lies meanwhile
        // Starts the walk, and arms the hold right before the walk it holds.
        void (*start)(AppModel& app, const std::string& place, QObject& receiver, Hold& hold);
    };
    const Way ways[] = {
        {"an application's data", dataHome() + "/Atlas",
         [](AppModel& app, const std::string&, QObject&, Hold& hold) {
             hold.arm();
             app.modules().apps()->scan();
         }},
        {"an application's leftovers", dataHome() + "/Atlas",
         [](AppModel& app, const std::string&, QObject& receiver, Hold& hold) {
             AppsModel& apps = *app.modules().apps();
             QSignalSpy listed(&apps, &AppsModel::appsChanged);
             apps.scan();
             // Listed, then its data measured: the leftovers' walk alone is held.
             ASSERT_TRUE(QTest::qWaitFor([&] { return listed.count() >= 2; }, 60'000));
             hold.arm();
             apps.measureLeftovers(apps.apps().front(), &receiver, [](std::vector<AppsModel::Leftover>) {});
         }},
        {"a browser's cache", home + "/.cache/chromium",
         [](AppModel& app, const std::string&, QObject&, Hold& hold) {
             hold.arm();
             app.modules().privacy()->scanIfNeeded();
         }},
        {"a cache before its own tool runs", scratch() + "/cache",
         [](AppModel& app, const std::string& place, QObject&, Hold& hold) {
             hold.arm();
             app.modules().cleanup()->cleanupRun().clean({tolm::test::commandItem(place, "/bin/true", {})}, true);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        fs::create_directories(fs::path(way.place).parent_path());
        fs::rename(tree, way.place);
        {
            Hold hold(kPart, kHeldPart);
            auto app = std::make_unique<AppModel>(systemBackend());
            QObject receiver;
            way.start(*app, way.place, receiver, hold);
            ASSERT_TRUE(QTest::qWaitFor([&] { return hold.held(); }, 60'000)) << "the walk never reached the part";
            EXPECT_LT(quitTime(app), kBoundMs);
            // The held part is the last one begun; the leftovers' walk runs on
            // two threads, and the other may be held in one part more.
            EXPECT_GE(hold.entered(), kHeldPart);
            EXPECT_LE(hold.entered(), kHeldPart + 1);
        }
        fs::rename(way.place, tree);
    }
    fs::remove(appImage);
}

// An administrator command waits for its prompt to be answered, then runs:
// a quit ends it rather than waiting (a script stands in for pkexec, and
// waits as a prompt nobody answers does).
TEST_F(QuitWait, QuittingEndsAnAdministratorCommand) {
    const std::string shown = scratch() + "/prompt-shown";
    const std::string pkexec = tolm::test::writeTool(scratch() + "/pkexec", ": > '" + shown + "'; sleep 20");
    const auto runnerFor = [&](std::shared_ptr<engine::CancelFlag> stop) {
        return services::AdminRunner(engine::runChild, pkexec, std::move(stop));
    };

    {
        SCOPED_TRACE("freeing memory");
        auto app = std::make_unique<AppModel>(systemBackend());
        MaintenanceModel::Backend backend;
        backend.stop = std::make_shared<engine::CancelFlag>();
        backend.runAdmin = [runner = runnerFor(backend.stop)](std::string_view line) { return runner.run(line); };
        MaintenanceModelTestAccess::setBackend(*app->modules().maintenance(), backend);
        app->modules().maintenance()->freeUpRAM();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(shown); }, 30'000));
        EXPECT_LT(quitTime(app), kBoundMs);
    }
    fs::remove(shown);
    {
        SCOPED_TRACE("thinning snapshots");
        auto stop = std::make_shared<engine::CancelFlag>();
        auto snapshots = std::make_unique<SnapshotModel>(SnapshotServices{
            std::make_shared<ThinningSource>(), std::make_shared<services::AdminRunner>(runnerFor(stop)), stop});
        snapshots->thinAction();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(shown); }, 30'000));
        EXPECT_LT(quitTime(snapshots), kBoundMs);
    }
}
