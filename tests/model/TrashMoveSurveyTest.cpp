// A move to the Trash takes the item out of the survey, from every screen
// that removes, and nothing puts it back: not the prune, and not the survey
// that follows (the review sheet's and the quick clean-up's). What lies in
// the Trash is the Trash row's figure alone.

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/DuplicatesModel.h"
#include "model/ModuleModels.h"
#include "model/SurveyTree.h"
#include "model/TrashFigures.h"
#include "support/EnvOverride.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;

namespace {

constexpr int kWait = 60'000;

class TrashMoveSurvey : public FreshDataHome {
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
