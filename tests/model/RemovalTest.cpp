#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/AppsModel.h"
#include "model/ModuleModels.h"
#include "model/QuickCleanSummary.h"
#include "model/QuickCleanup.h"
#include "model/Removal.h"
#include "support/CleanupRecords.h"
#include "support/ModelTestAccess.h"
#include "support/ReclaimFixtures.h"
#include "support/RemovalOutcomes.h"
#include "support/TempHome.h"
#include "support/TestMount.h"

using tolm::model::AppModelTestAccess;

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;

namespace {

using Result = engine::RemovalOutcome::Result;
using tolm::test::outcomeOf;

// Records every path handed to it; the paths in `failing` fail with EIO.
struct FakeMover {
    std::mutex lock;
    std::vector<std::string> asked;
    std::vector<std::string> failing;

    AppModel::Backend backend() {
        AppModel::Backend backend = inertBackend();
        backend.remove = [this](const tolm::engine::ListedItem& listed, RemovalMode, const RemovalRules&) {
            const std::string& path = listed.path;
            std::lock_guard guard(lock);
            asked.push_back(path);
            engine::RemovalOutcome outcome;
            outcome.path = path;
            const bool fails = std::find(failing.begin(), failing.end(), path) != failing.end();
            outcome.result = fails ? engine::RemovalOutcome::Result::failed : engine::RemovalOutcome::Result::removed;
            if (fails) {
                outcome.error = EIO;
                outcome.message = "Couldn't move " + path + " to the Trash: Input/output error";
            }
            return outcome;
        };
        return backend;
    }
};

class Removal : public FreshDataHome {};

TEST(RemovalRules, RefusesTheProtectedPathsInEverySpelling) {
    RemovalRules rules;
    rules.home = "/home/ann";
    rules.scanRoots = {"/data/", "/srv/media"};
    rules.trashFolders = {"/home/ann/.local/share/Trash"};
    const QString disk = "The whole disk is never moved to the Trash.";
    const QString home = "The home folder is never moved to the Trash.";
    const QString root = "A folder the survey starts from is never moved to the Trash.";
    const QString theTrash = "This is the Trash.";
    const QString trash = "This is in the Trash already.";
    const QString relative = "Only a full path can be moved to the Trash.";
    const struct {
        const char* path;
        std::optional<QString> refusal;
    } cases[] = {
        {"/", disk},
        {"//", disk},
        {"/..", disk},
        {"/home/..", disk},
        {"/home/ann", home},
        {"/home/ann/", home},
        {"/home//ann", home},
        {"/home/./ann", home},
        {"/home/x/../ann", home},
        {"/data", root},
        {"/data/", root},
        {"/srv/media", root},
        {"/home/ann/.local/share/Trash", theTrash},
        {"/home/ann/.local/share/Trash/", theTrash},
        {"/home/ann/.local/share/Trash/files/old", trash},
        {"/home/ann/.local/share/Trash/info/old.trashinfo", trash},
        {"", relative},
        {"data/x", relative},
        {"/home/ann/Documents", std::nullopt},
        {"/home/annex", std::nullopt},
        {"/data/old", std::nullopt},
        {"/home/ann/.local/share/Trashy", std::nullopt},
        // Named like a drive's trash: whether it lies at the drive's top the
        // identities say, not the text.
        {"/media/usb/.Trash-1000", std::nullopt},
        {"/media/usb/.Trash/1000/files/x", std::nullopt},
        {"/media/usb/.Trash-x/files", std::nullopt},
        {"/media/usb/.Trash/notes", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(model::removalRefusal(c.path, rules), c.refusal) << c.path;
}

TEST_F(Removal, SpellingsOnlyTheFileSystemKnowsAreRefusedByIdentity) {
    namespace fs = std::filesystem;
    const fs::path home = fs::path(tolm::test::tempHome());
    const fs::path link = fs::path(dataHome()) / "via";
    fs::create_directory_symlink(home.parent_path(), link);
    RemovalRules rules;
    rules.home = home.string();
    const struct {
        std::string path;
        bool refused;
    } cases[] = {
        {(link / home.filename()).string(), true},  // the home folder through a link
        {home.parent_path().string(), true},        // a folder that holds the home folder
        {(home / "Documents").string(), false},
        {link.string(), false},  // the link itself may go: it is moved as a link
    };
    for (const auto& c : cases) EXPECT_EQ(model::removalRefusal(c.path, rules).has_value(), c.refused) << c.path;
    fs::remove(link);
}

// The Trash reached through a link is still the Trash itself, and a file
// inside it is still in the Trash.
TEST_F(Removal, TheTrashThroughALinkIsNamedAsTheTrash) {
    namespace fs = std::filesystem;
    const fs::path trash = fs::path(dataHome()) / "Trash";
    fs::create_directories(trash / "files");
    std::ofstream(trash / "files" / "old") << "x";
    const fs::path link = fs::path(tolm::test::tempHome()) / "shared";
    fs::create_directory_symlink(dataHome(), link);
    RemovalRules rules;
    rules.home = tolm::test::tempHome();
    EXPECT_EQ(model::removalRefusal((link / "Trash").string(), rules), "This is the Trash.");
    EXPECT_EQ(model::removalRefusal((link / "Trash/files/old").string(), rules), "This is in the Trash already.");
    fs::remove(link);
}

TEST_F(Removal, TrashGivesAnOutcomePerPathAndAsksTheBackendOnlyForAllowedOnes) {
    FakeMover mover;
    mover.failing = {"/data/stuck"};
    AppModel model(mover.backend());
    model.settings().setScanRoots({"/data"});
    const auto outcomes = removeAndWait(model, listedNow({"/data/old", "/data", "/data/stuck", "/"}));
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0].path, "/data/old");
    EXPECT_EQ(outcomes[0].result, Result::removed);
    EXPECT_TRUE(outcomes[0].message.empty());
    EXPECT_EQ(outcomes[1].result, Result::refused);
    EXPECT_EQ(outcomes[2].result, Result::failed);
    EXPECT_EQ(outcomes[2].message, "Couldn't move /data/stuck to the Trash: Input/output error");
    EXPECT_EQ(outcomes[3].result, Result::refused);
    EXPECT_EQ(mover.asked, (std::vector<std::string>{"/data/old", "/data/stuck"}));
    EXPECT_EQ(removalMessage(outcomes), "A folder the survey starts from is never moved to the Trash. (and 2 more)");
}

TEST_F(Removal, AScanRootOfTheTreeIsRefusedEvenWhenTheSettingsChanged) {
    FakeMover mover;
    AppModel model(mover.backend());
    auto root = makeRoot();
    addNode(root, "/old-root", 10);
    AppModelTestAccess::setRoot(model, root);
    model.settings().setScanRoots({"/new-root"});
    EXPECT_TRUE(model.removalRefusal("/old-root"));
    EXPECT_TRUE(model.removalRefusal("/new-root"));
    EXPECT_FALSE(model.removalRefusal("/old-root/x"));
}

TEST_F(Removal, OnlyWhatMovedIsPrunedFromTheTreeAndTheLists) {
    FakeMover mover;
    mover.failing = {"/data/stuck"};
    AppModel model(mover.backend());
    auto root = makeRoot();
    root->size = 100;
    auto data = addNode(root, "/data", 100);
    auto gone = addNode(data, "gone", 40);
    addNode(gone, "inner", 10);
    auto stuck = addNode(data, "stuck", 30);
    AppModelTestAccess::setRoot(model, root);
    model.settings().setScanRoots({"/data"});
    AppModelTestAccess::setReclaimables(
        model, {item("/data/gone/inner", 10, "node_modules", engine::ReclaimSafety::regenerates),
                item("/data/stuck", 30, "node_modules", engine::ReclaimSafety::regenerates)});
    engine::ScanInsights insights;
    insights.topFiles = {{"/data/gone/a.bin", 5, {}, engine::FileType::other, {}},
                         {"/data/stuck/b.bin", 5, {}, engine::FileType::other, {}},
                         {"/data/loose.iso", 20, {}, engine::FileType::diskImage, {}}};
    insights.diskImages = {{"/data/loose.iso", 20, {}, engine::FileType::diskImage, {}}};
    AppModelTestAccess::setInsights(model, insights);
    QSignalSpy itemsSpy(&model, &AppModel::reclaimablesChanged);
    QSignalSpy insightsSpy(&model, &AppModel::insightsChanged);

    // A folder of the tree, one that fails, and a file that is no node.
    removeAndWait(model, listedNow({"/data/gone", "/data/stuck", "/data/loose.iso"}));

    EXPECT_EQ(data->children, std::vector<AppModel::NodePtr>{stuck});
    // The folder went, and the listed file's bytes left the folder holding it.
    EXPECT_EQ(data->size, 40);
    EXPECT_EQ(root->size, 40);  // the nameless root's own figure shrinks alike
    ASSERT_EQ(model.reclaimables().size(), 1u);
    EXPECT_EQ(model.reclaimables()[0].path, "/data/stuck");
    ASSERT_EQ(model.insights().topFiles.size(), 1u);
    EXPECT_EQ(model.insights().topFiles[0].path, "/data/stuck/b.bin");
    EXPECT_TRUE(model.insights().diskImages.empty());
    EXPECT_EQ(itemsSpy.count(), 1);
    EXPECT_EQ(insightsSpy.count(), 1);

    // Nothing moved: nothing is told.
    mover.failing.push_back("/data/other");
    removeAndWait(model, listedNow({"/data/other", "/data"}));
    EXPECT_EQ(itemsSpy.count(), 1);
    EXPECT_EQ(insightsSpy.count(), 1);
}

// A listed file that moved leaves its type's figure (the Clutter chips, the
// storage bar) once, whether the largest files or the disk images list it.
TEST_F(Removal, AMovedFileLeavesItsTypesTotals) {
    FakeMover mover;
    AppModel model(mover.backend());
    auto root = makeRoot();
    addNode(root, "/data", 500);
    AppModelTestAccess::setRoot(model, root);
    engine::ScanInsights insights;
    engine::LargeFile iso{"/data/installer.iso", 120, {}, engine::FileType::diskImage, {}};
    insights.topFiles = {iso, {"/data/film.mkv", 200, {}, engine::FileType::video, {}}};
    insights.diskImages = {iso};
    insights.typeTotals[engine::FileType::diskImage] = {450, 3};
    insights.typeTotals[engine::FileType::video] = {250, 2};
    AppModelTestAccess::setInsights(model, insights);

    ASSERT_TRUE(removeAndWait(model, listedNow({iso.path})).front().removed());
    EXPECT_EQ(model.insights().typeTotals.at(engine::FileType::diskImage), (engine::TypeTally{330, 2}));
    EXPECT_EQ(model.insights().typeTotals.at(engine::FileType::video), (engine::TypeTally{250, 2}));
}

TEST_F(Removal, InTheBackgroundTheOutcomesComeBackOnTheMainThreadAfterThePruning) {
    FakeMover mover;
    mover.failing = {"/data/b"};
    AppModel model(mover.backend());
    auto root = makeRoot();
    auto data = addNode(root, "/data", 20);
    addNode(data, "a", 10);
    addNode(data, "b", 10);
    AppModelTestAccess::setRoot(model, root);
    model.settings().setScanRoots({"/data"});
    QObject receiver;
    std::optional<std::vector<engine::RemovalOutcome>> delivered;
    model.removeInBackground(listedNow({"/data/a", "/data/b", "/data"}), RemovalMode::trash, {}, &receiver,
                             [&](std::vector<engine::RemovalOutcome> outcomes) {
                                 EXPECT_EQ(data->children.size(), 1u);  // pruned before the call
                                 EXPECT_FALSE(model.isBeingRemoved("/data/a"));
                                 delivered = std::move(outcomes);
                             });
    // Busy for every screen until the outcome is in: the items and what lies
    // inside them ("/data" is one of the items).
    EXPECT_TRUE(model.isBeingRemoved("/data/a"));
    EXPECT_TRUE(model.isBeingRemoved("/data/b/inner"));
    EXPECT_TRUE(model.isBeingRemoved("/data"));
    EXPECT_FALSE(model.isBeingRemoved("/"));
    EXPECT_FALSE(model.isBeingRemoved("/data-old"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, 10000));
    EXPECT_FALSE(model.isBeingRemoved("/data/a"));
    EXPECT_FALSE(model.isBeingRemoved("/data"));
    ASSERT_EQ(delivered->size(), 3u);
    EXPECT_EQ((*delivered)[0].result, Result::removed);
    EXPECT_EQ((*delivered)[1].result, Result::failed);
    EXPECT_EQ((*delivered)[2].result, Result::refused);
    EXPECT_EQ(data->size, 10);
}

TEST_F(Removal, InTheBackgroundAGoneReceiverGetsNothingButTheModelStillPrunes) {
    FakeMover mover;
    AppModel model(mover.backend());
    auto root = makeRoot();
    auto data = addNode(root, "/data", 20);
    addNode(data, "a", 10);
    AppModelTestAccess::setRoot(model, root);
    bool called = false;
    auto receiver = std::make_unique<QObject>();
    model.removeInBackground(listedNow({"/data/a"}), RemovalMode::trash, {}, receiver.get(),
                             [&](std::vector<engine::RemovalOutcome>) { called = true; });
    receiver.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return data->children.empty(); }, 10000));
    EXPECT_FALSE(called);
}

}  // namespace

TEST_F(Removal, UninstallingAnApplicationKeepsToTheSameRules) {
    // The Apps screen moves through the application's removal path: a scan
    // root is refused there as everywhere, and only allowed paths reach the
    // backend.
    FakeMover mover;
    AppModel app(mover.backend());
    const std::string root = dataHome() + "/Editor.AppImage";
    const std::string other = dataHome() + "/Viewer.AppImage";
    app.settings().setScanRoots({dataHome() + "/elsewhere", root});
    AppsModel* apps = app.modules().apps();
    ASSERT_NE(apps, nullptr);
    const auto listed = [](std::string path) {
        AppsModel::AppEntry entry;
        entry.path = std::move(path);
        entry.identity = engine::ItemIdentity{engine::FileID{1, 1}, {}};
        return entry;
    };
    const auto done = [&] { return apps->uninstalling().empty(); };

    EXPECT_TRUE(apps->uninstall(listed(root), {}));
    ASSERT_TRUE(QTest::qWaitFor(done, 10000));
    EXPECT_TRUE(mover.asked.empty());
    EXPECT_EQ(apps->message(), "A folder the survey starts from is never moved to the Trash.");

    mover.failing = {dataHome() + "/viewer-data"};
    EXPECT_TRUE(apps->uninstall(listed(other),
                                {{dataHome() + "/viewer-data", 1, {}, {{1, 2}, {}}}, {root, 1, {}, {{1, 3}, {}}}}));
    ASSERT_TRUE(QTest::qWaitFor(done, 10000));
    EXPECT_EQ(mover.asked, (std::vector<std::string>{other, dataHome() + "/viewer-data"}));
    EXPECT_EQ(apps->message(), QString::fromStdString(
                                   "Moved Viewer.AppImage to the Trash, but 2 of its leftovers stayed. Couldn't move " +
                                   dataHome() + "/viewer-data to the Trash: Input/output error (and 1 more)"));
}

TEST(RemovalMessage, APercentSignInANameStaysText) {
    const std::vector<engine::RemovalOutcome> outcomes = {
        outcomeOf("/x/50%2 off.pdf", Result::failed, "Couldn't move /x/50%2 off.pdf to the Trash: Input/output error"),
        outcomeOf("/x/b", Result::failed, "b"),
        outcomeOf("/x/ok", Result::removed),
        outcomeOf("/x/c", Result::refused, "c"),
    };
    EXPECT_EQ(removalMessage(outcomes), "Couldn't move /x/50%2 off.pdf to the Trash: Input/output error (and 2 more)");
}

// Each item's outcome carries its own path and a line to show: a remover
// that gives a failure no reason gets one; a precheck's outcome stands as it
// is; the rules refuse before the precheck or the remover are asked.
TEST(RemoveEach, EveryOutcomeIsTheItemsAndSaysWhy) {
    std::vector<std::string> removed;
    const ItemRemover remove = [&](const engine::ListedItem& item, RemovalMode, const RemovalRules&) {
        removed.push_back(item.path);
        engine::RemovalOutcome outcome;  // failed, without a word or a path
        if (item.path == "/data/gone") outcome.result = Result::removed;
        return outcome;
    };
    const RemovalPrecheck precheck = [](const engine::ListedItem& item,
                                        const engine::CancelFlag*) -> std::optional<engine::RemovalOutcome> {
        if (item.path != "/data/held") return std::nullopt;
        return outcomeOf({}, Result::refused, "held", EBUSY);
    };
    RemovalRules rules;
    rules.home = "/home/nobody";
    rules.scanRoots = {"/data"};
    const auto outcomes = removeEach({{"/data/gone", {}}, {"/data/mute", {}}, {"/data/held", {}}, {"/data", {}}},
                                     RemovalMode::trash, rules, remove, precheck);
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(removed, (std::vector<std::string>{"/data/gone", "/data/mute"}));
    const struct {
        std::string path;
        Result result;
        std::string message;
    } expected[] = {
        {"/data/gone", Result::removed, ""},
        {"/data/mute", Result::failed, "Couldn't remove /data/mute."},
        {"/data/held", Result::refused, "held"},
        {"/data", Result::refused, "A folder the survey starts from is never moved to the Trash."},
    };
    for (size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].path, expected[i].path);
        EXPECT_EQ(outcomes[i].result, expected[i].result) << expected[i].path;
        EXPECT_EQ(outcomes[i].message, expected[i].message);
    }
    EXPECT_EQ(outcomes[2].error, EBUSY);
    EXPECT_EQ(removalMessage(outcomes), "Couldn't remove /data/mute. (and 2 more)");
}

// Once the application quits, no item gets its last look (a duplicate's
// bytes compared, say): the remover alone answers, and the real one does
// nothing.
TEST_F(Removal, OnceQuittingNoItemGetsItsLastLook) {
    namespace fs = std::filesystem;
    const std::string copy = tolm::test::tempHome() + "/copy-of-a-copy";
    fs::create_directories(copy);
    int looked = 0;
    const RemovalPrecheck precheck = [&](const engine::ListedItem&,
                                         const engine::CancelFlag*) -> std::optional<engine::RemovalOutcome> {
        ++looked;
        return std::nullopt;
    };
    auto cancel = std::make_shared<engine::CancelFlag>();
    cancel->raise();
    RemovalRules rules;
    rules.home = tolm::test::tempHome();
    rules.cancel = cancel;
    const auto outcomes =
        removeEach(listedNow({copy, copy}), RemovalMode::trash, rules, AppModel::Backend::system().remove, precheck);
    EXPECT_EQ(looked, 0);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const engine::RemovalOutcome& outcome : outcomes) EXPECT_EQ(outcome.error, ECANCELED) << outcome.message;
    EXPECT_TRUE(fs::exists(copy));
}

// Every way a screen removes through the application model, on the real
// file system: the protected targets are refused and nothing moves.
TEST_F(Removal, EveryRemovalOfTheApplicationRefusesTheProtectedTargets) {
    namespace fs = std::filesystem;
    const std::string home = tolm::test::tempHome();
    const std::string root = home + "/.cache/yarn";
    fs::create_directories(root + "/v6");
    fs::create_directories(engine::homeTrashFolder() + "/files/__pycache__");
    fs::create_directories(home + "/p2/node_modules");
    fs::create_directories(dataHome() + "/elsewhere/node_modules");
    const std::string spelledTrash = dataHome() + "/data-link";
    fs::create_directory_symlink(dataHome(), spelledTrash);
    const std::vector<std::string> targets = {
        "/",
        home,
        fs::path(home).parent_path().string(),
        root,
        engine::homeTrashFolder() + "/files/__pycache__",
        spelledTrash + "/Trash/files/__pycache__",
        home + "/p2/node_modules",
    };
    // The survey listed ~/p2/node_modules; then ~/p2 became a link.
    const std::vector<engine::ListedItem> listed = listedNow(targets);
    fs::remove_all(home + "/p2");
    fs::create_directory_symlink(dataHome() + "/elsewhere", home + "/p2");

    AppModel::Backend backend = AppModel::Backend::system();
    backend.takeSnapshot = [] { return engine::ProcessSnapshot(); };
    backend.readVolumeInfo = [](const std::string&) { return std::optional<services::VolumeInfo>(); };
    AppModel app(backend);
    app.settings().setScanRoots({root});
    const auto unchanged = [&] {
        return fs::exists(root + "/v6") && fs::exists(engine::homeTrashFolder() + "/files/__pycache__") &&
               fs::exists(dataHome() + "/elsewhere/node_modules");
    };

    for (const RemovalMode mode : {RemovalMode::trash, RemovalMode::permanent}) {
        for (const engine::RemovalOutcome& outcome : removeAndWait(app, listed, mode)) {
            EXPECT_EQ(outcome.result, Result::refused) << outcome.path;
            EXPECT_FALSE(outcome.message.empty()) << outcome.path;
        }
        std::vector<engine::RemovalOutcome> background;
        QObject receiver;
        app.removeInBackground(listed, mode, {}, &receiver,
                               [&](std::vector<engine::RemovalOutcome> o) { background = o; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !background.empty(); }, 10'000));
        for (const engine::RemovalOutcome& outcome : background)
            EXPECT_EQ(outcome.result, Result::refused) << outcome.path;
    }
    EXPECT_TRUE(unchanged());

    // The quick clean-up (the tray's and Health's) obeys the same rules.
    std::vector<engine::Reclaimable> items;
    for (const engine::ListedItem& target : listed) {
        items.push_back(item(target.path, 10, "yarn_cache", engine::ReclaimSafety::safe));
        items.back().identity = target.identity;
    }
    AppModelTestAccess::setReclaimables(app, items);
    AppModelTestAccess::setScanPhase(app, AppModel::ScanPhase::finished);
    std::optional<std::vector<engine::Cleaner::Record>> records;
    QObject receiver;
    app.quickCleanup().run(&receiver, [&](const std::vector<engine::Cleaner::Record>& r) { records = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return records.has_value(); }, 10'000));
    const QuickCleanCounts counts = quickCleanCounts(*records);
    EXPECT_EQ(counts.cleaned, 0);
    EXPECT_EQ(counts.failed, static_cast<int>(targets.size()));
    for (const engine::Cleaner::Record& record : *records)
        EXPECT_FALSE(record.outcome.message.empty()) << record.item.path;
    app.cancelScan();
    EXPECT_TRUE(unchanged());
}

// The clean-up of reclaimables (Reclaim and the quick clean-up) removes every
// folder through the application's one remover, the same one remove() uses,
// with the mode the user chose and the rules of now; a cache with its own
// clean-up tool is handed to the backend's tool launcher.
TEST_F(Removal, TheCleanUpRemovesEveryFolderThroughTheOneRemover) {
    namespace fs = std::filesystem;
    const std::string home = tolm::test::tempHome();
    const std::string cache = home + "/p/__pycache__";
    const std::string build = home + "/q/target";
    fs::create_directories(cache);
    fs::create_directories(build);

    struct Asked {
        std::string path;
        RemovalMode mode;
        std::vector<std::string> scanRoots;
    };
    std::mutex lock;
    std::vector<Asked> asked;
    AppModel::Backend backend = AppModel::Backend::system();
    backend.takeSnapshot = [] { return engine::ProcessSnapshot(); };
    backend.readVolumeInfo = [](const std::string&) { return std::optional<services::VolumeInfo>(); };
    backend.remove = [&, real = backend.remove](const tolm::engine::ListedItem& listed, RemovalMode mode,
                                                const RemovalRules& rules) {
        const std::string& path = listed.path;
        {
            std::lock_guard guard(lock);
            asked.push_back({path, mode, rules.scanRoots});
        }
        return real(listed, mode, rules);
    };
    std::vector<engine::ChildRequest> tools;
    backend.runTool = [&](const engine::ChildRequest& request) {
        std::lock_guard guard(lock);
        tools.push_back(request);
        return engine::ChildOutcome{true, {}, 0, false, "cleaned"};
    };
    AppModel app(backend);
    app.settings().setScanRoots({home});

    // The tool runs only for the folder the listing saw.
    fs::create_directories(home + "/.npm/_cacache");
    engine::Reclaimable npm = item(home + "/.npm/_cacache", 10, "npm_cache", engine::ReclaimSafety::safe);
    npm.method = engine::ReclaimMethod::command("/usr/bin/npm", {"cache", "clean", "--force"});
    const auto ran = AppModelTestAccess::prepareCleanup(app, false)({npm});
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(tolm::test::said(ran[0]), "tool ran: cleaned");
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].tool, "/usr/bin/npm");
    EXPECT_EQ(tools[0].workingDirectory, "/");
    EXPECT_TRUE(asked.empty()) << "a tool's clean-up removes nothing itself";
    fs::remove_all(home + "/.npm");

    const auto trashed = AppModelTestAccess::prepareCleanup(
        app, false)({item(cache, 10, "python_pycache", engine::ReclaimSafety::safe)});
    const auto deleted = AppModelTestAccess::prepareCleanup(
        app, true)({item(build, 10, "rust_target", engine::ReclaimSafety::regenerates)});

    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_EQ(tolm::test::said(trashed[0]), "removed");
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(tolm::test::said(deleted[0]), "removed");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].path, cache);
    EXPECT_EQ(asked[0].mode, RemovalMode::trash);
    EXPECT_EQ(asked[0].scanRoots, std::vector<std::string>{home});
    EXPECT_EQ(asked[1].path, build);
    EXPECT_EQ(asked[1].mode, RemovalMode::permanent);
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(fs::exists(fs::path(engine::homeTrashFolder()) / "files/__pycache__"));
    EXPECT_FALSE(fs::exists(build));
}

// A screen's removal to the Trash of a folder that holds a mount: refused,
// with the reason as the screen's line; the folder and the mount stay.
TEST_F(Removal, AFolderHoldingAMountStaysWhereItIs) {
    namespace fs = std::filesystem;
    const QTemporaryDir place(QString::fromStdString(tolm::test::tempHome()) + "/mounted-XXXXXX");
    const std::string folder = place.path().toStdString() + "/project";
    const std::string stick = folder + "/stick";
    fs::create_directories(stick);
    const tolm::test::TestMount mounted = tolm::test::TestMount::tmpfs(stick);
    if (!mounted.mounted()) GTEST_SKIP() << mounted.skipReason();
    tolm::test::writeFile(stick + "/photo.jpg", "precious");

    AppModel::Backend backend = AppModel::Backend::system();
    backend.takeSnapshot = [] { return engine::ProcessSnapshot(); };
    backend.readVolumeInfo = [](const std::string&) { return std::optional<services::VolumeInfo>(); };
    AppModel app(backend);
    const std::vector<engine::RemovalOutcome> outcomes = removeAndWait(app, listedNow({folder}));
    // Carried into the Trash, the mount would outlive the test.
    for (const engine::RemovalOutcome& outcome : outcomes)
        if (!outcome.trashedPath.empty()) ::umount2((outcome.trashedPath + "/stick").c_str(), MNT_DETACH);

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, Result::refused);
    const std::string reason = folder + " holds a mounted drive at " + stick + "; unmount it first.";
    EXPECT_EQ(removalMessage(outcomes).toStdString(), reason);
    EXPECT_EQ(tolm::test::readFile(stick + "/photo.jpg"), "precious");
}

// An item the Trash's emptying took as soon as it arrived went: its row
// goes, and its note is no failure for any screen to show.
TEST_F(Removal, AnItemTheEmptyingTookAsItArrivedCountsAsRemoved) {
    AppModel::Backend backend = inertBackend();
    backend.remove = [](const tolm::engine::ListedItem& listed, RemovalMode, const RemovalRules&) {
        return outcomeOf(listed.path, Result::removed,
                         listed.path + " was moved to the Trash while it was being emptied.");
    };
    AppModel model(backend);
    auto root = makeRoot();
    auto data = addNode(root, "/data", 20);
    addNode(data, "a", 10);
    addNode(data, "b", 10);
    AppModelTestAccess::setRoot(model, root);

    const std::vector<engine::RemovalOutcome> outcomes = removeAndWait(model, listedNow({"/data/a"}));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].removed());
    EXPECT_EQ(removalMessage(outcomes), QString());
    ASSERT_EQ(data->children.size(), 1u);
    EXPECT_EQ(data->children[0]->name, "b");
    EXPECT_EQ(data->size, 10);
}
