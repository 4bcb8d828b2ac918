// A move to the Trash takes the item out of the survey, from every screen
// that removes, and nothing puts it back: not the prune, and not the survey
// that follows (the review sheet's and the quick clean-up's). What lies in
// the Trash is the Trash row's figure alone, on the home volume and on any
// other volume a scan root lies on; a folder only named like a trash is
// surveyed like any other.

#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/DuplicatesModel.h"
#include "model/ModuleModels.h"
#include "model/SurveyTree.h"
#include "model/TrashFigures.h"
#include "support/EnvOverride.h"
#include "support/TestMount.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;

namespace {

constexpr int kWait = 60'000;

class TrashMoveSurvey : public FreshDataHomeAndScratch {
protected:
    void survey(AppModel& model) {
        model.startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
    }

    // The scanned total without Tolm's own data folder, which the survey's
    // history record grows between two surveys.
    static std::int64_t scanned(const AppModel& model, const std::string& ownData) {
        const AppModel::NodePtr own = findNodeByPath(model.root(), ownData);
        return model.root()->size - (own ? own->size : 0);
    }
};

std::int64_t allocatedBytes(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : 0;
}

// The allocated bytes of every file below folder, as the survey counts them.
std::int64_t filesBytesBelow(const std::string& folder) {
    std::int64_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_directory() || entry.is_symlink()) bytes += allocatedBytes(entry.path());
    }
    return bytes;
}

std::int64_t availableBytes(const std::string& path) {
    struct statvfs st {};
    return ::statvfs(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.f_bavail) * st.f_frsize : -1;
}

}  // namespace

// Each removing screen's path to the Trash, on a survey that holds the Trash
// folder (something already in it): the scanned total falls by the item's
// surveyed size, the tree's Trash takes nothing in, the survey that follows
// finds the same total, and the Lens shows no Trash figure of its own beside
// the Trash row's.
TEST_F(TrashMoveSurvey, EveryScreensMoveTakesTheItemOutAndNothingPutsItBack) {
    enum class Path { reclaim, lens, clutter, duplicates };
    const struct {
        const char* name;
        Path path;
    } paths[] = {
        {"reclaim", Path::reclaim}, {"lens", Path::lens}, {"clutter", Path::clutter}, {"duplicates", Path::duplicates}};
    int run = 0;
    for (const auto& p : paths) {
        SCOPED_TRACE(p.name);
        // The Trash lies inside the surveyed folder, as in a home survey.
        const std::string data = dataHome() + "/home-" + std::to_string(run++);
        tolm::test::EnvOverride xdg("XDG_DATA_HOME", data);
        const std::string trash = engine::homeTrashFolder();
        ASSERT_EQ(trash, data + "/Trash");
        writeFileOfSize(trash + "/files/old.bin", 300'000);
        writeFileOfSize(trash + "/info/old.bin.trashinfo", 60);
        writeFileOfSize(data + "/proj/node_modules/lib/index.js", 500'000);
        writeFileOfSize(data + "/Videos/film.mp4", 700'000);
        writeFileOfSize(data + "/dup/a.bin", 2'100'000);
        writeFileOfSize(data + "/dup/b.bin", 2'100'000);
        writeFileOfSize(data + "/Docs/notes.pdf", 100'000);

        AppModel model(systemBackend());
        model.settings().setScanRoots({data});
        survey(model);
        const std::string ownData = data + "/Tolm";
        const std::int64_t before = scanned(model, ownData);
        const AppModel::NodePtr trashBefore = findNodeByPath(model.root(), trash);
        const std::int64_t trashNodeBefore = trashBefore ? trashBefore->size : 0;

        std::int64_t itemSize = 0;
        if (p.path == Path::reclaim || p.path == Path::lens) {
            const AppModel::NodePtr folder = findNodeByPath(model.root(), data + "/proj/node_modules");
            ASSERT_TRUE(folder);
            itemSize = folder->size;
            if (p.path == Path::lens) {
                const auto outcomes = removeAndWait(model, {folder->listed()}, RemovalMode::trash);
                ASSERT_EQ(outcomes.size(), 1u);
                ASSERT_TRUE(outcomes[0].removed()) << outcomes[0].message;
            } else {
                engine::Reclaimable listed =
                    item(folder->path(), folder->size, "node_modules", engine::ReclaimSafety::regenerates);
                listed.identity = folder->identity();
                CleanupRun& cleanup = model.modules().cleanup()->cleanupRun();
                cleanup.clean({listed}, false);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !cleanup.isCleaning(); }, kWait));
                ASSERT_EQ(cleanup.lastResults().size(), 1u);
                ASSERT_TRUE(cleanup.lastResults().front().outcome.removed())
                    << cleanup.lastResults().front().outcome.message;
            }
        } else if (p.path == Path::clutter) {
            const auto& files = model.insights().topFiles;
            const auto film = std::find_if(files.begin(), files.end(), [&](const engine::LargeFile& file) {
                return file.path == data + "/Videos/film.mp4";
            });
            ASSERT_NE(film, files.end());
            itemSize = film->size;
            const auto outcomes = removeAndWait(model, {film->listed()}, RemovalMode::trash);
            ASSERT_EQ(outcomes.size(), 1u);
            ASSERT_TRUE(outcomes[0].removed()) << outcomes[0].message;
        } else {
            DuplicatesModel* duplicates = model.modules().duplicates();
            ASSERT_NE(duplicates, nullptr);
            duplicates->scan({data + "/dup"});
            ASSERT_TRUE(QTest::qWaitFor([&] { return duplicates->hasScanned() && !duplicates->loading(); }, kWait));
            ASSERT_EQ(duplicates->groups().size(), 1u);
            const auto& files = model.insights().topFiles;
            const auto copy = std::find_if(files.begin(), files.end(), [&](const engine::LargeFile& file) {
                return file.path == data + "/dup/b.bin";
            });
            ASSERT_NE(copy, files.end());
            itemSize = copy->size;
            duplicates->keepFirstTrashRest(duplicates->groups().front().hash);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !duplicates->moving() && duplicates->groups().empty(); }, kWait));
            ASSERT_TRUE(duplicates->message().isEmpty()) << duplicates->message().toStdString();
        }
        ASSERT_GT(itemSize, 0);

        EXPECT_EQ(scanned(model, ownData), before - itemSize);
        const AppModel::NodePtr trashAfter = findNodeByPath(model.root(), trash);
        EXPECT_EQ(trashAfter ? trashAfter->size : 0, trashNodeBefore);

        // The survey that follows a clean-up agrees with the prune.
        survey(model);
        EXPECT_EQ(scanned(model, ownData), before - itemSize);
        // The Trash has one figure, the row's, and it holds the item.
        const AppModel::NodePtr trashNode = findNodeByPath(model.root(), trash);
        EXPECT_TRUE(!trashNode || trashNode->size == 0) << trashNode->size;
        TrashFigures& figures = *model.trashFigures();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !figures.loading() && figures.bytes() >= 300'000 + itemSize; }, kWait))
            << figures.bytes();
    }
}

// A second drive surveyed: what is moved to its trash ($topdir/.Trash-$uid,
// where Tolm moves it, or $topdir/.Trash/$uid, where another tool may) leaves
// the survey, the Trash row counts it, and emptying the Trash (the row's
// Empty, or the review sheet's "Empty Trash & free space") gives its blocks
// back to that drive. Surveying the drive's top or a folder on it.
TEST_F(TrashMoveSurvey, WhatGoesToASecondDrivesTrashIsTheTrashRowsAndEmptyingFreesIt) {
    enum class Mover { lens, otherTool };
    enum class Emptier { trashRow, reviewSheet };
    const struct {
        const char* name;
        const char* root;  // below the drive's top
        Mover mover;
        Emptier emptier;
    } cases[] = {
        {"moved by the Lens, the drive surveyed", "", Mover::lens, Emptier::trashRow},
        {"moved by the Lens, a folder of the drive surveyed", "/proj", Mover::lens, Emptier::reviewSheet},
        {"moved to the shared trash by another tool", "", Mover::otherTool, Emptier::trashRow},
    };
    const std::string uid = std::to_string(::getuid());
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drive = scratch() + "/drive-" + std::to_string(run);
        std::filesystem::create_directories(drive);
        const tolm::test::TestMount mount = tolm::test::TestMount::ext4(drive + ".img", drive);
        if (!mount.mounted()) GTEST_SKIP() << "needs a loop-mounted ext4 volume: " << mount.skipReason();
        ++run;
        writeFileOfSize(drive + "/proj/build/out.bin", 2'000'000);
        writeFileOfSize(drive + "/proj/src/main.c", 30'000);
        const std::string shared = drive + "/.Trash/" + uid;
        if (c.mover == Mover::otherTool) {
            std::filesystem::create_directories(shared + "/files");
            std::filesystem::create_directories(shared + "/info");
            ASSERT_EQ(::chmod((drive + "/.Trash").c_str(), 01777), 0);
        }

        AppModel model(systemBackend());
        model.settings().setScanRoots({drive + c.root});
        survey(model);
        const std::int64_t before = model.root()->size;
        const AppModel::NodePtr folder = findNodeByPath(model.root(), drive + "/proj/build");
        ASSERT_TRUE(folder);
        const std::int64_t itemSize = folder->size;
        ASSERT_GE(itemSize, 2'000'000);
        if (c.mover == Mover::lens) {
            const auto outcomes = removeAndWait(model, {folder->listed()}, RemovalMode::trash);
            ASSERT_EQ(outcomes.size(), 1u);
            ASSERT_TRUE(outcomes[0].removed()) << outcomes[0].message;
            EXPECT_EQ(outcomes[0].trashedPath, drive + "/.Trash-" + uid + "/files/build");
        } else {
            ASSERT_EQ(::rename((drive + "/proj/build").c_str(), (shared + "/files/build").c_str()), 0);
            writeFileOfSize(shared + "/info/build.trashinfo", 60);
        }

        // The next survey leaves it out, and the Trash row counts it.
        survey(model);
        EXPECT_EQ(model.root()->size, before - itemSize);
        EXPECT_FALSE(findNodeByPath(model.root(), drive + "/.Trash-" + uid));
        EXPECT_FALSE(findNodeByPath(model.root(), shared));
        TrashFigures& figures = *model.trashFigures();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !figures.loading() && figures.bytes() >= itemSize; }, kWait))
            << figures.bytes();

        // Emptying the Trash gives the drive its blocks back.
        const std::int64_t availableBefore = availableBytes(drive);
        QSignalSpy emptied(&figures, &TrashFigures::emptied);
        if (c.emptier == Emptier::trashRow) {
            figures.empty();
        } else {
            model.modules().cleanup()->cleanupRun().emptyTrash();
        }
        ASSERT_TRUE(emptied.wait(kWait));
        EXPECT_EQ(figures.bytes(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return availableBytes(drive) >= availableBefore + itemSize; }, kWait))
            << availableBytes(drive) - availableBefore;
    }
}

// A folder named like a trash that is not one of the Trash row's (a copied
// drive's, a project's own, one named like the home trash) is walked,
// counted, typed, classified and listed like any other folder, and may be
// removed like one.
TEST_F(TrashMoveSurvey, FoldersOnlyNamedLikeATrashAreSurveyedLikeAnyOther) {
    const std::string uid = std::to_string(::getuid());
    const struct {
        const char* name;
        std::string folder;  // below the scan root
        const char* file;    // the only file of its type in the tree
        engine::FileType type;
    } cases[] = {
        {"a copied drive's trash", "/backup/usbstick/.Trash-1000", "disk.iso", engine::FileType::diskImage},
        {"a copied drive's trash of this user", "/backup/stick2/.Trash-" + uid, "film.mkv", engine::FileType::video},
        {"a project's own trash", "/proj/.Trash", "song.flac", engine::FileType::audio},
        {"a shared trash's user folder, copied", "/proj/.Trash/" + uid, "photo.jpg", engine::FileType::image},
        {"a copied home trash", "/old-home/.local/share/Trash", "book.pdf", engine::FileType::document},
    };
    const std::string root = scratch();
    std::int64_t size = 300'000;
    for (const auto& c : cases) {
        writeFileOfSize(root + c.folder + "/files/" + c.file, static_cast<std::size_t>(size += 10'000));
        writeFileOfSize(root + c.folder + "/files/app/__pycache__/m.pyc", 100);
    }
    AppModel model(systemBackend());
    model.settings().setScanRoots({root});
    survey(model);

    EXPECT_EQ(model.root()->size, filesBytesBelow(root));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = root + c.folder + "/files/" + c.file;
        const AppModel::NodePtr folder = findNodeByPath(model.root(), root + c.folder);
        ASSERT_TRUE(folder);
        const auto& top = model.insights().topFiles;
        EXPECT_TRUE(std::any_of(top.begin(), top.end(), [&](const engine::LargeFile& f) { return f.path == file; }));
        EXPECT_EQ(engine::tallyOf(model.insights().typeTotals, c.type), (engine::TypeTally{allocatedBytes(file), 1}));
        const auto& items = model.reclaimables();
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const engine::Reclaimable& item) {
            return item.path == root + c.folder + "/files/app/__pycache__";
        }));
    }
    // Each goes to the Trash like any folder (the last first: one lies in another).
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
        SCOPED_TRACE(c->name);
        const AppModel::NodePtr folder = findNodeByPath(model.root(), root + c->folder);
        ASSERT_TRUE(folder);
        const auto outcomes = removeAndWait(model, {folder->listed()}, RemovalMode::trash);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].removed()) << outcomes[0].message;
    }
}
