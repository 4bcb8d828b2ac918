/*
 * Checks the figures AppModel derives from its tree, reclaimable items, scan insights and volume,
 * and how removing or trashing folders updates them. Each test builds a model over inertBackend
 * and swaps in only the backend callbacks it needs. It plants state through AppModelTestAccess
 * instead of running a survey, then reads results back through the free functions in tolm::model.
 * Removals go through removeAndWait, so the checks on the tree, the lists and the signals run
 * after the removal has completed. The Trash tests drive TrashFigures, whose work finishes later,
 * so they wait with QTest::qWaitFor or waitForBackgroundIdle before reading its figures.
 */
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>

#include "ModelTestSupport.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/HistoryFile.h"
#include "model/ResultFigures.h"
#include "model/SurveyFolders.h"
#include "model/TrashFigures.h"
#include "support/BackgroundIdle.h"
#include "support/EnvOverride.h"
#include "support/ModelTestAccess.h"

using tolm::model::AppModelTestAccess;
using tolm::model::TrashFiguresTestAccess;

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;

namespace {

using Safety = engine::ReclaimSafety;

// Each test gets the FreshDataHome setup; the Trash test below relies on dataHome() giving a
// folder it can create directories in.
class AppModelFigures : public FreshDataHome {};

// A LargeFile with only a path and a size of 1, enough for the removal test to check which entries
// are pruned by path.
engine::LargeFile file(std::string path) { return {std::move(path), 1, {}, engine::FileType::other, {}}; }

}  // namespace

TEST_F(AppModelFigures, ProgressTextGroupsTheCountAndWritesZeroBytesAsANumber) {
    // The default locale is kept and restored at the end, because the expected text depends on
    // English grouping with commas and a decimal point.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppModel model(inertBackend());
    AppModelTestAccess::setItemsScanned(model, 3'456'789);
    EXPECT_EQ(tolm::model::progressText(model).toStdString(), "3,456,789 items \u00B7 0 bytes");
    AppModelTestAccess::setBytesScanned(model, 1'500'000'000);
    // 1,500,000,000 bytes reads as 1.5 GB, so sizes are shown in decimal units.
    EXPECT_EQ(tolm::model::progressText(model).toStdString(), "3,456,789 items \u00B7 1.5 GB");
    QLocale::setDefault(saved);
}

TEST_F(AppModelFigures, ReclaimTotals) {
    AppModel model(inertBackend());
    EXPECT_EQ(tolm::model::reclaimableTotal(model), 0);
    EXPECT_EQ(tolm::model::safeReclaimableBytes(model), 0);
    AppModelTestAccess::setReclaimables(
        model, {item("/a", 100, "node_modules", Safety::regenerates), item("/b", 30, "python_pycache", Safety::safe),
                item("/c", 200, "node_modules", Safety::regenerates), item("/d", 5, "python_pycache", Safety::safe),
                item("/e", 1000, "no_such_category", Safety::safe)});
    // The sum of all five items: 100+30+200+5+1000 = 1335, including the item whose category is
    // unknown.
    EXPECT_EQ(tolm::model::reclaimableTotal(model), 1335);
    // Only items marked safe count: 30+5+1000 = 1035, so an unknown category does not keep a safe
    // item out.
    EXPECT_EQ(tolm::model::safeReclaimableBytes(model), 1035);
    ASSERT_EQ(tolm::model::safeReclaimables(model).size(), 3u);
    // The list keeps the order the items were given in: /b comes first, not the largest safe item,
    // /e.
    EXPECT_EQ(tolm::model::safeReclaimables(model)[0].path, "/b");
}

TEST_F(AppModelFigures, FreeSpaceReadsTheVolumeAfreshWithoutStoringIt) {
    auto backend = inertBackend();
    int reads = 0;
    // Counts every volume read, so the test can tell a fresh read from a stored figure.
    backend.readVolumeInfo = [&reads](const std::string&) {
        ++reads;
        return std::optional<services::VolumeInfo>(services::VolumeInfo{1000, 400, 500});
    };
    AppModel model(backend);
    EXPECT_EQ(model.freeSpace(), 400);
    EXPECT_EQ(model.freeSpace(), 400);
    // Each freeSpace call read the volume again, and nothing was kept: volume() stays empty.
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(model.volume().has_value());
    // Once the model holds a volume, freeSpace answers from its available figure, 123, without
    // reading again.
    AppModelTestAccess::setVolume(model, services::VolumeInfo{1000, 123, 0});
    EXPECT_EQ(model.freeSpace(), 123);
    EXPECT_EQ(reads, 2);
    AppModel failing(inertBackend());
    // With the default volume read of inertBackend, freeSpace reports 0.
    EXPECT_EQ(failing.freeSpace(), 0);
}

TEST_F(AppModelFigures, TopLevelFoldersAndTypeBreakdown) {
    AppModel model(inertBackend());
    EXPECT_TRUE(tolm::model::topLevelFolders(model).empty());
    auto root = makeRoot();
    // A single scan root: topLevelFolders lists its children, largest first, rather than the root
    // itself.
    auto home = addNode(root, "/home/u", 0);
    auto small = addNode(home, "small", 10);
    auto big = addNode(home, "big", 50);
    auto tie = addNode(home, "tie", 10);
    AppModelTestAccess::setRoot(model, root);
    auto folders = tolm::model::topLevelFolders(model);
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], big);
    EXPECT_EQ(folders[1], small);  // equal sizes keep the tree's order
    EXPECT_EQ(folders[2], tie);
    // A second scan root switches the list to the scan roots themselves, again largest first.
    auto second = addNode(root, "/srv", 1);
    folders = tolm::model::topLevelFolders(model);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], second);  // home's size is 0 in this hand-made tree
    EXPECT_EQ(folders[1], home);

    engine::ScanInsights insights;
    insights.typeTotals[engine::FileType::video] = {100, 1};
    insights.typeTotals[engine::FileType::document] = {300, 4};
    AppModelTestAccess::setInsights(model, insights);
    // With the root at the types' own 400 bytes nothing is scaled, and the types come largest
    // first: document 300, then video 100.
    root->size = 400;  // the scanned total holds the types' files
    const auto types = tolm::model::typeBreakdown(model);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].first, engine::FileType::document);
    EXPECT_EQ(types[1].second.bytes, 100);
}

// The types never add up to more than the scanned total beside the storage
// bar: should they, each is scaled down in proportion. Without a tree they
// stand as the survey sent them.
TEST_F(AppModelFigures, TheTypesNeverAddUpToMoreThanTheScannedTotal) {
    using engine::FileType;
    using Breakdown = std::vector<std::pair<FileType, engine::TypeTally>>;
    // Three types totalling 1000 bytes, reused by most cases.
    const Breakdown three = {{FileType::video, {600, 3}}, {FileType::document, {300, 2}}, {FileType::other, {100, 9}}};
    // Each case gives the survey's breakdown, the scanned total and the expected fit. Bytes shrink
    // by total/sum and round down, while file counts never change. For 999 against 1000:
    // 600→599.4→599, 300→299.7→299, 100→99.9→99. For thirds, 1×2/3 rounds to 0 each. In the huge
    // case the sum is 6e18 against 3e18, so each figure halves, although a product such as
    // 4e18×3e18 would not fit in qint64.
    const struct {
        const char* name;
        Breakdown breakdown;
        qint64 total;
        Breakdown fitted;
    } cases[] = {
        {"within", three, 1000, three},
        {"more room", three, 5000, three},
        {"half", three, 500, {{FileType::video, {300, 3}}, {FileType::document, {150, 2}}, {FileType::other, {50, 9}}}},
        {"rounded down",
         three,
         999,
         {{FileType::video, {599, 3}}, {FileType::document, {299, 2}}, {FileType::other, {99, 9}}}},
        {"thirds",
         {{FileType::video, {1, 1}}, {FileType::audio, {1, 1}}, {FileType::image, {1, 1}}},
         2,
         {{FileType::video, {0, 1}}, {FileType::audio, {0, 1}}, {FileType::image, {0, 1}}}},
        {"nothing left",
         three,
         0,
         {{FileType::video, {0, 3}}, {FileType::document, {0, 2}}, {FileType::other, {0, 9}}}},
        {"no types", {}, 0, {}},
        {"huge",
         {{FileType::video, {4'000'000'000'000'000, 1}}, {FileType::image, {2'000'000'000'000'000, 1}}},
         3'000'000'000'000'000,
         {{FileType::video, {2'000'000'000'000'000, 1}}, {FileType::image, {1'000'000'000'000'000, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Breakdown fitted = tolm::model::fittedWithin(c.breakdown, c.total);
        EXPECT_EQ(fitted, c.fitted);
        qint64 sum = 0;
        for (const auto& entry : fitted) sum += entry.second.bytes;
        // Whatever the case, the fitted bytes never exceed the total.
        EXPECT_LE(sum, c.total);
    }

    AppModel model(inertBackend());
    engine::ScanInsights insights;
    insights.typeTotals[FileType::video] = {600, 3};
    insights.typeTotals[FileType::document] = {300, 2};
    insights.typeTotals[FileType::other] = {100, 9};
    AppModelTestAccess::setInsights(model, insights);
    // No tree yet: the breakdown is the survey's tallies as they stand.
    EXPECT_EQ(tolm::model::typeBreakdown(model), three);
    auto root = makeRoot();
    root->size = 500;
    AppModelTestAccess::setRoot(model, root);
    // With a tree whose root holds 500 bytes, typeBreakdown gives exactly what fittedWithin gives
    // for that total.
    EXPECT_EQ(tolm::model::typeBreakdown(model), tolm::model::fittedWithin(three, 500));
}

TEST_F(AppModelFigures, AHomeFolderIsFoundInWhicheverScanRootHoldsIt) {
    // HOME is set for this test, so the home folder is /home/u.
    tolm::test::EnvOverride homeVariable("HOME", "/home/u");
    AppModel model(inertBackend());
    EXPECT_EQ(tolm::model::homeFolderNode(model, "Downloads"), nullptr);  // no tree

    // A scan root and the folders from it down to the home, when it holds
    // the home. Every root has a Downloads of its own, which is never the
    // home's; the home's holds 40 bytes.
    struct Root {
        std::string path;
        // Names{} means the scan root is the home itself.
        std::optional<std::vector<std::string>> toHome;
    };
    struct Case {
        const char* what;
        std::vector<Root> roots;
        bool found;
    };
    using Names = std::vector<std::string>;
    // The last case checks that /home/uu is not taken for /home/u, even though its path begins
    // with that text.
    const Case cases[] = {
        {"the home alone", {{"/home/u", Names{}}}, true},
        {"the home second of two roots", {{"/srv", {}}, {"/home/u", Names{}}}, true},
        {"a root above the home", {{"/home", Names{"u"}}, {"/data", {}}}, true},
        {"the whole disk", {{"/", Names{"home", "u"}}}, true},
        {"no root holds the home", {{"/srv", {}}, {"/data", {}}}, false},
        {"another user's home", {{"/home/uu", {}}}, false},
    };
    for (const Case& c : cases) {
        auto root = makeRoot();
        for (const Root& scanRoot : c.roots) {
            // Each scan root holds 1000 bytes and each folder on the way to the home 500; only the
            // home's Downloads holds 40, so a size of 40 proves the right folder was found.
            auto node = addNode(root, scanRoot.path, 1000);
            if (!scanRoot.toHome) {
                addNode(node, "Downloads", 7);
                continue;
            }
            for (const std::string& name : *scanRoot.toHome) node = addNode(node, name, 500);
            addNode(node, "downloads", 99);  // the exact name only
            addNode(node, "Downloads", 40);
        }
        AppModelTestAccess::setRoot(model, root);
        const auto found = tolm::model::homeFolderNode(model, "Downloads");
        ASSERT_EQ(found != nullptr, c.found) << c.what;
        if (found) {
            EXPECT_EQ(found->size, 40) << c.what;
        }
    }

    // The folder itself as a scan root.
    auto root = makeRoot();
    addNode(root, "/data", 1000);
    auto downloads = addNode(root, "/home/u/Downloads", 40);
    AppModelTestAccess::setRoot(model, root);
    // When Downloads is a scan root of its own, that node is returned directly, though no node for
    // /home/u exists.
    EXPECT_EQ(tolm::model::homeFolderNode(model, "Downloads"), downloads);
}

TEST_F(AppModelFigures, RemovingAFolderShrinksAncestorsAndPrunesLists) {
    AppModel model(inertBackend());
    auto root = makeRoot();
    // The root's 5000 is set apart from its children's sizes, so the shrink shows as a plain
    // subtraction of b's 300.
    root->size = 5000;
    auto scanRoot = addNode(root, "/Users/u", 1000);
    auto a = addNode(scanRoot, "a", 1000);
    auto b = addNode(a, "b", 300);
    auto deep = addNode(addNode(b, "x", 100), "y", 50);
    auto bc = addNode(a, "bc", 10);
    AppModelTestAccess::setRoot(model, root);
    AppModelTestAccess::setReclaimables(model, {item("/Users/u/a/b", 300, "node_modules", Safety::regenerates),
                                                item("/Users/u/a/b/x/y", 50, "python_pycache", Safety::safe),
                                                item("/Users/u/a/bc", 10, "python_pycache", Safety::safe)});
    engine::ScanInsights insights;
    // The third top file has exactly b's path and goes too. /Users/u/a/bc/f begins with the text
    // /Users/u/a/b but lies outside b, and stays.
    insights.topFiles = {file("/Users/u/a/b/f"), file("/Users/u/a/bc/f"), file("/Users/u/a/b")};
    insights.diskImages = {file("/Users/u/a/b/disk.img"), file("/Users/u/a/disk.img")};
    // The type totals are not touched by a removal: 7 before and after.
    insights.typeTotals[engine::FileType::other] = {7, 7};
    AppModelTestAccess::setInsights(model, insights);

    QSignalSpy rootSpy(&model, &AppModel::rootChanged);
    QSignalSpy itemsSpy(&model, &AppModel::reclaimablesChanged);
    QSignalSpy insightsSpy(&model, &AppModel::insightsChanged);
    // Removing b also takes the reclaimable at b and the one deep inside it at b/x/y, while bc's
    // item stays.
    ASSERT_TRUE(removeAndWait(model, {b->listed()}).front().removed());

    // b's 300 bytes are taken from every ancestor: a 1000→700, scanRoot 1000→700, root 5000→4700.
    EXPECT_EQ(a->size, 700);
    EXPECT_EQ(scanRoot->size, 700);
    EXPECT_EQ(root->size, 4700);
    // b keeps its own size and its parent link, so its path still reads in full after it has left
    // a's children.
    EXPECT_EQ(b->size, 300);
    EXPECT_EQ(b->path(), "/Users/u/a/b");  // keeps its parent link
    ASSERT_EQ(a->children.size(), 1u);
    EXPECT_EQ(a->children[0], bc);
    ASSERT_EQ(model.reclaimables().size(), 1u);
    EXPECT_EQ(model.reclaimables()[0].path, "/Users/u/a/bc");
    ASSERT_EQ(model.insights().topFiles.size(), 1u);
    EXPECT_EQ(model.insights().topFiles[0].path, "/Users/u/a/bc/f");
    ASSERT_EQ(model.insights().diskImages.size(), 1u);
    EXPECT_EQ(model.insights().diskImages[0].path, "/Users/u/a/disk.img");
    EXPECT_EQ(model.insights().typeTotals.at(engine::FileType::other).bytes, 7);
    // The tree changes in place, so rootChanged is not emitted, while each list announces its
    // change once.
    EXPECT_EQ(rootSpy.count(), 0);
    EXPECT_EQ(itemsSpy.count(), 1);
    EXPECT_EQ(insightsSpy.count(), 1);

    // Nothing listed inside: the lists still announce the in-place change.
    removeAndWait(model, {bc->listed()});
    EXPECT_EQ(itemsSpy.count(), 2);
    EXPECT_EQ(insightsSpy.count(), 2);
    (void)deep;
}

TEST_F(AppModelFigures, RemovingTable) {
    AppModel model(inertBackend());
    struct Case {
        const char* name;
        const char* path;
        size_t rootChildrenAfter;
        qint64 rootSizeAfter;
        bool itemsLeft;
    };
    // /one is a scan root and is refused: the root keeps both children and its 1000, and no list
    // change fires. /one/sub goes: the root drops 100 to 900, and the item /one/sub/x inside it is
    // pruned with one change signal.
    const Case cases[] = {
        {"a scan root is refused and stays", "/one", 2, 1000, true},
        {"a folder inside a scan root leaves it", "/one/sub", 2, 900, false},
    };
    for (const Case& c : cases) {
        auto root = makeRoot();
        root->size = 1000;
        auto first = addNode(root, "/one", 600);
        addNode(first, "sub", 100);
        addNode(root, "/two", 400);
        AppModelTestAccess::setRoot(model, root);
        AppModelTestAccess::setReclaimables(model, {item("/one/sub/x", 1, "python_pycache", Safety::safe)});
        QSignalSpy itemsSpy(&model, &AppModel::reclaimablesChanged);
        removeAndWait(model, listedNow({c.path}));
        EXPECT_EQ(root->children.size(), c.rootChildrenAfter) << c.name;
        EXPECT_EQ(root->size, c.rootSizeAfter) << c.name;
        EXPECT_EQ(!model.reclaimables().empty(), c.itemsLeft) << c.name;
        EXPECT_EQ(itemsSpy.count(), c.itemsLeft ? 0 : 1) << c.name;
    }
}

TEST_F(AppModelFigures, RemovingBelowTheFilesystemRootPrunesOnlyWhatIsInside) {
    AppModel model(inertBackend());
    auto root = makeRoot();
    // A scan root at the filesystem root itself, so every path lies under it and pruning must
    // match /x as a whole component.
    auto slash = addNode(root, "/", 10);
    addNode(slash, "x", 5);
    AppModelTestAccess::setRoot(model, root);
    AppModelTestAccess::setReclaimables(model, {item("/x/node_modules", 1, "node_modules", Safety::regenerates),
                                                item("/xy/node_modules", 1, "node_modules", Safety::regenerates)});
    removeAndWait(model, listedNow({"/x"}));
    ASSERT_EQ(model.reclaimables().size(), 1u);
    // /xy/node_modules begins with the text /x but is not inside /x, so it stays.
    EXPECT_EQ(model.reclaimables()[0].path, "/xy/node_modules");
    EXPECT_TRUE(slash->children.empty());
}

TEST_F(AppModelFigures, MoveToTrashRemovesOnlyWhatWasMoved) {
    namespace fs = std::filesystem;
    AppModel model;  // the real Trash, inside the temp data folder
    const fs::path base = fs::path(dataHome()) / "tree";
    fs::create_directories(base / "keep");
    fs::create_directories(base / "gone");
    auto root = makeRoot();
    auto scanRoot = addNode(root, base.string(), 30);
    auto keep = addNode(scanRoot, "keep", 10);
    // missing has a node in the tree but no folder on disk.
    auto missing = addNode(scanRoot, "missing", 10);
    auto gone = addNode(scanRoot, "gone", 10);
    AppModelTestAccess::setRoot(model, root);

    const auto moved = [&model](const AppModel::NodePtr& node) {
        return removeAndWait(model, {node->listed()}).front().removed();
    };
    // Moving a folder that is not on disk fails and leaves the tree and its sizes alone.
    EXPECT_FALSE(moved(missing));
    EXPECT_EQ(scanRoot->children.size(), 3u);
    EXPECT_EQ(scanRoot->size, 30);
    EXPECT_FALSE(moved(scanRoot));  // a scan root is never a target
    EXPECT_TRUE(fs::exists(base));

    // gone lands in the home Trash's files folder under its own name, and its 10 bytes leave the
    // scan root: 30→20.
    EXPECT_TRUE(moved(gone));
    EXPECT_FALSE(fs::exists(base / "gone"));
    EXPECT_TRUE(fs::exists(fs::path(engine::homeTrashFolder()) / "files" / "gone"));
    EXPECT_EQ(scanRoot->children.size(), 2u);
    EXPECT_EQ(scanRoot->size, 20);
    (void)keep;
}

TEST_F(AppModelFigures, TheSurveysRecordIsBuiltFromTheModel) {
    AppModel model(inertBackend());
    auto root = makeRoot();
    // A folder of 20,000,000 bytes and one a byte smaller: the table below holds /data and exact,
    // but not below.
    auto scanRoot = addNode(root, "/data", 60'000'000);
    addNode(scanRoot, "exact", 20'000'000);
    addNode(scanRoot, "below", 19'999'999);
    // No tree is set on the model; the reclaimable figure comes from this list alone.
    AppModelTestAccess::setReclaimables(model, {item("/data/exact", 20'000'000, "node_modules", Safety::regenerates)});
    engine::ScanInsights insights;
    insights.typeTotals[engine::FileType::diskImage] = {42, 1};
    AppModelTestAccess::setInsights(model, insights);

    // used is capacity minus available, and 0 when available is larger (300 against 100); free is
    // the available figure as it is. With no volume, both are 0.
    const struct {
        std::optional<services::VolumeInfo> volume;
        qint64 used;
        qint64 free;
    } cases[] = {
        {std::nullopt, 0, 0},
        {services::VolumeInfo{1000, 300, 0}, 700, 300},
        {services::VolumeInfo{100, 300, 0}, 0, 300},
    };
    size_t count = 0;
    for (const auto& c : cases) {
        AppModelTestAccess::setVolume(model, c.volume);
        QSignalSpy history(&model, &AppModel::historyChanged);
        // What a survey's end does, off the main thread for the folder table.
        AppModelTestAccess::setHistory(
            model, appendHistory(tolm::model::surveyRecord(
                       model, 60'000'000, folderSizes(*root, kHistoryFolderMinSize, kHistoryFolderCount),
                       scanRootsOf(*root))));
        // Each pass announces the history once and adds one record, so the count grows by one per
        // case.
        EXPECT_EQ(history.count(), 1);
        ASSERT_EQ(model.history().size(), ++count);
        const SurveyRecord& r = model.history().back();
        EXPECT_EQ(r.used, c.used);
        EXPECT_EQ(r.free, c.free);
        EXPECT_EQ(r.totalScanned, 60'000'000);
        EXPECT_EQ(r.reclaimable, 20'000'000);
        // Types are keyed by the type's name as text.
        EXPECT_EQ(r.types, (QMap<QString, qint64>{{"diskImage", 42}}));
        ASSERT_TRUE(r.folders.has_value());
        EXPECT_EQ(*r.folders, (QMap<QString, qint64>{{"/data", 60'000'000}, {"/data/exact", 20'000'000}}));
        EXPECT_EQ(r.scanRoots, QStringList{"/data"});
    }
}

// With a floor of 20 bytes and room for 3, /r takes the first place, and the three 30-byte folders
// a, b and b/c compete for the other two: a and b, met first, win over c. d, at 10, is below the
// floor. An empty table comes back when nothing reaches the floor, or when the tree is empty.
TEST(FolderSizes, KeepsTheLargestAndTheFirstMetAtTheCut) {
    auto root = makeRoot();
    auto top = addNode(root, "/r", 100);
    addNode(top, "a", 30);
    auto b = addNode(top, "b", 30);
    addNode(b, "c", 30);
    addNode(top, "d", 10);
    const auto table = folderSizes(*root, 20, 3);
    EXPECT_EQ(table, (QMap<QString, qint64>{{"/r", 100}, {"/r/a", 30}, {"/r/b", 30}}));
    EXPECT_TRUE(folderSizes(*root, 1000, 400).isEmpty());
    EXPECT_TRUE(folderSizes(*makeRoot(), 0, 400).isEmpty());
}

// ---- Trash ----

// The Trash row measures the Trash folders of the scan roots' volumes: the
// roots of the settings and those the tree was surveyed from.
TEST_F(AppModelFigures, TheTrashIsMeasuredForTheScanRootsOfTheSettingsAndTheTree) {
    // asked is written inside measureTrash and read by the test, so both sides hold the lock.
    std::mutex lock;
    std::vector<std::string> asked;
    auto backend = inertBackend();
    backend.measureTrash = [&](const std::vector<std::string>& scanRoots, const tolm::engine::CancelFlag*) {
        std::lock_guard guard(lock);
        asked = scanRoots;
        return services::TrashMeasure{777, false};
    };
    AppModel model(backend);
    model.settings().setScanRoots({"/media/usb/photos"});
    auto root = makeRoot();
    addNode(root, "/srv/old", 5);
    AppModelTestAccess::setRoot(model, root);
    model.trashFigures()->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.trashFigures()->bytes() == 777; }, 10'000));
    std::lock_guard guard(lock);
    // The roots from the settings come first, then the tree's scan roots.
    EXPECT_EQ(asked, (std::vector<std::string>{"/media/usb/photos", "/srv/old"}));
}

TEST_F(AppModelFigures, RefreshTrashDropsAMeasurementOlderThanTheOneApplied) {
    std::promise<void> releaseFirst;
    std::shared_future<void> gate = releaseFirst.get_future().share();
    std::promise<void> firstEntered;
    std::atomic<int> calls{0};
    auto backend = inertBackend();
    backend.measureTrash = [&](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
        // The first call announces that it has started and blocks on the gate, returning 100 only
        // after the second call's 200 has been applied.
        if (calls.fetch_add(1) == 0) {
            firstEntered.set_value();
            gate.wait();
            return services::TrashMeasure{100, false};
        }
        return services::TrashMeasure{200, false};
    };
    AppModel model(backend);
    model.trashFigures()->refresh();
    // No figure is known yet, so the first refresh shows loading.
    EXPECT_TRUE(model.trashFigures()->loading());
    firstEntered.get_future().wait();
    // A second refresh while the first measurement is still blocked.
    model.trashFigures()->refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.trashFigures()->bytes() == 200; }, 10'000));
    EXPECT_FALSE(model.trashFigures()->loading());
    releaseFirst.set_value();
    // The older result comes back now and must not win.
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    // Both measurements ran; the late 100 was dropped and 200 stays.
    EXPECT_EQ(calls.load(), 2);
    EXPECT_EQ(model.trashFigures()->bytes(), 200);
}

TEST_F(AppModelFigures, RefreshTrashStates) {
    std::atomic<bool> fail{false};
    auto backend = inertBackend();
    backend.measureTrash = [&fail](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
        return fail ? services::TrashMeasure{0, true} : services::TrashMeasure{500, false};
    };
    AppModel model(backend);
    model.trashFigures()->refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.trashFigures()->bytes() == 500; }, 10'000));
    QSignalSpy loading(model.trashFigures(), &TrashFigures::loadingChanged);
    fail = true;
    model.trashFigures()->refresh();  // a figure is known: no loading state
    EXPECT_FALSE(model.trashFigures()->loading());
    // A failed measurement marks the Trash inaccessible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.trashFigures()->accessible(); }, 10'000));
    EXPECT_EQ(model.trashFigures()->bytes(), 500);  // the last figure stays
    EXPECT_EQ(loading.count(), 0);
    fail = false;
    model.trashFigures()->refresh();
    // A later success makes it accessible again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.trashFigures()->accessible(); }, 10'000));
}

TEST_F(AppModelFigures, EmptyTrashRunsOnceAndRereadsTheVolume) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> empties{0};
    std::vector<std::string> volumeReads;
    auto backend = inertBackend();
    backend.emptyTrashFolder = [&](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
        ++empties;
        gate.wait();
        return services::TrashEmptying{};
    };
    backend.measureTrash = [](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
        return services::TrashMeasure{0, false};
    };
    backend.readVolumeInfo = [&](const std::string& path) {
        volumeReads.push_back(path);
        return std::optional<services::VolumeInfo>(services::VolumeInfo{10, 5, 5});
    };
    AppModel model(backend);
    // With no scan roots in the settings, the single volume read after emptying is of the home
    // folder.
    model.settings().setScanRoots({});
    // A known figure of 900, which emptying should bring to 0.
    TrashFiguresTestAccess::setBytes(*model.trashFigures(), 900);
    QSignalSpy emptying(model.trashFigures(), &TrashFigures::emptyingChanged);
    model.trashFigures()->empty();
    // The second call arrives while the first is still blocked on the gate and is ignored, so
    // emptyTrashFolder runs once.
    model.trashFigures()->empty();
    EXPECT_TRUE(model.trashFigures()->emptying());
    release.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.trashFigures()->emptying(); }, 10'000));
    EXPECT_EQ(empties.load(), 1);
    // emptyingChanged fires twice: once as emptying starts, once as it ends.
    EXPECT_EQ(emptying.count(), 2);
    EXPECT_EQ(model.trashFigures()->bytes(), 0);
    // After emptying, the volume is read once and kept: volume() now holds the available 5.
    ASSERT_EQ(volumeReads.size(), 1u);
    EXPECT_EQ(volumeReads[0], model.home());
    ASSERT_TRUE(model.volume().has_value());
    EXPECT_EQ(model.volume()->available, 5);
}
