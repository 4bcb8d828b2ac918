// What a removal takes out of the survey's totals it takes out of the totals
// by type too: the storage bar, "most space" and Clutter's chips never keep
// counting files that went.

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/common/TypeTally.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/AppsModel.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/ModuleModels.h"
#include "model/ResultFigures.h"
#include "model/SurveyTree.h"
#include "support/ModelTestAccess.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
using engine::FileType;
using engine::TypeTally;
using tolm::model::AppModelTestAccess;

namespace {

constexpr int kWait = 60'000;

std::int64_t allocated(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

std::int64_t breakdownBytes(const AppModel& model) {
    const auto breakdown = typeBreakdown(model);
    return std::accumulate(breakdown.begin(), breakdown.end(), std::int64_t{0},
                           [](std::int64_t sum, const auto& entry) { return sum + entry.second.bytes; });
}

class RemovedTypes : public FreshDataHome {
protected:
    // A scan root at base: a folder of videos (one of them linked twice)
    // that outweighs the documents, and one video beside it.
    void makeSurveyedFolder(const std::string& base) {
        writeFileOfSize(base + "/Videos/a.mp4", 400'000);
        writeFileOfSize(base + "/Videos/b.mkv", 300'000);
        writeFileOfSize(base + "/Videos/sub/c.webm", 200'000);
        ASSERT_EQ(::link((base + "/Videos/sub/c.webm").c_str(), (base + "/Videos/c-again.webm").c_str()), 0);
        writeFileOfSize(base + "/clip.mp4", 50'000);
        writeFileOfSize(base + "/Docs/a.pdf", 250'000);
        writeFileOfSize(base + "/Docs/b.pdf", 250'000);
        writeFileOfSize(base + "/Pictures/x.jpg", 100'000);
        m_videoBytes = allocated(base + "/Videos/a.mp4") + allocated(base + "/Videos/b.mkv") +
                       allocated(base + "/Videos/sub/c.webm");
    }

    void survey(AppModel& model, const std::string& base) {
        model.settings().setScanRoots({base});
        model.startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
        ASSERT_EQ(typeBreakdown(model).front().first, FileType::video);
        ASSERT_EQ(breakdownBytes(model), model.root()->size);
    }

    // The videos of the removed folder left their type; the documents are now
    // the largest, and the types add up to the survey's total again.
    void expectVideosGone(const AppModel& model, const engine::TypeTotals& before) {
        const TypeTally video = engine::tallyOf(before, FileType::video);
        EXPECT_EQ(engine::tallyOf(model.insights().typeTotals, FileType::video),
                  (TypeTally{video.bytes - m_videoBytes, video.count - 4}));
        EXPECT_EQ(engine::tallyOf(model.insights().typeTotals, FileType::document),
                  engine::tallyOf(before, FileType::document));
        EXPECT_EQ(typeBreakdown(model).front().first, FileType::document);
        EXPECT_EQ(breakdownBytes(model), model.root()->size);
    }

    std::int64_t m_videoBytes = 0;
};

}  // namespace

// The Lens and Clutter remove through removeInBackground, to the Trash or for
// good: the folder's videos leave the video total (each link a file, each
// file's blocks once), as its bytes leave the scanned total.
TEST_F(RemovedTypes, AFolderRemovedInEitherModeLeavesItsTypesTotals) {
    for (const RemovalMode mode : {RemovalMode::trash, RemovalMode::permanent}) {
        SCOPED_TRACE(mode == RemovalMode::trash ? "trash" : "permanent");
        const std::string base = dataHome() + (mode == RemovalMode::trash ? "/to-trash" : "/for-good");
        makeSurveyedFolder(base);
        AppModel model(systemBackend());
        survey(model, base);
        const engine::TypeTotals before = model.insights().typeTotals;
        const AppModel::NodePtr videos = findNodeByPath(model.root(), base + "/Videos");
        ASSERT_TRUE(videos);

        const std::vector<engine::RemovalOutcome> outcomes = removeAndWait(model, {videos->listed()}, mode);
        ASSERT_EQ(outcomes.size(), 1u);
        ASSERT_TRUE(outcomes[0].removed()) << outcomes[0].message;
        expectVideosGone(model, before);
    }
}

// A module screen (here Apps, with a leftover folder) removes through the
// same path, and the same rule holds.
TEST_F(RemovedTypes, AModuleScreensRemovalLeavesTheTypesTotalsToo) {
    const std::string base = dataHome() + "/apps";
    makeSurveyedFolder(base);
    writeFileOfSize(base + "/Player.AppImage", 1000);
    AppModel model(systemBackend());
    survey(model, base);
    const engine::TypeTotals before = model.insights().typeTotals;
    AppsModel* apps = model.modules().apps();
    ASSERT_NE(apps, nullptr);

    AppsModel::AppEntry player;
    player.path = base + "/Player.AppImage";
    player.identity = engine::identityAt(player.path);
    AppsModel::Leftover videos{base + "/Videos", 0, {}, engine::identityAt(base + "/Videos")};
    ASSERT_TRUE(apps->uninstall(player, {videos}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return apps->uninstalling().empty(); }, kWait));
    EXPECT_TRUE(apps->message().isEmpty()) << apps->message().toStdString();
    expectVideosGone(model, before);
}

// The review sheet's clean-up removes through the same remover and prunes
// the same results: the same rule holds, in either mode.
TEST_F(RemovedTypes, TheReviewSheetsCleanUpLeavesTheTypesTotalsToo) {
    for (const bool forGood : {false, true}) {
        SCOPED_TRACE(forGood ? "permanent" : "trash");
        const std::string base = dataHome() + (forGood ? "/clean-for-good" : "/clean-to-trash");
        makeSurveyedFolder(base);
        AppModel model(systemBackend());
        survey(model, base);
        const engine::TypeTotals before = model.insights().typeTotals;
        const AppModel::NodePtr videos = findNodeByPath(model.root(), base + "/Videos");
        ASSERT_TRUE(videos);
        engine::Reclaimable listed =
            item(base + "/Videos", videos->size, "node_modules", engine::ReclaimSafety::review);
        listed.identity = videos->identity();

        CleanupRun& run = model.modules().cleanup()->cleanupRun();
        run.clean({listed}, forGood);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !run.isCleaning(); }, kWait));
        ASSERT_EQ(run.lastResults().size(), 1u);
        ASSERT_TRUE(run.lastResults().front().outcome.removed()) << run.lastResults().front().outcome.message;
        expectVideosGone(model, before);
    }
}

// What an outcome's tally takes out of the totals: a removed folder of the
// tree takes its files once, never below 0 (files added since the survey may
// be among them) and never adds a type; a listed file leaves once, by its tally
// listing; what failed or was never surveyed takes nothing.
TEST_F(RemovedTypes, AnOutcomesTallyLeavesTheTypesOnceAndNeverBelowZero) {
    using engine::TypeTotals;
    const TypeTotals surveyed = {{FileType::video, {700, 5}}, {FileType::document, {300, 2}}};
    const struct {
        const char* name;
        std::string path;
        engine::RemovalOutcome::Result result;
        TypeTotals tally;
        TypeTotals left;
    } cases[] = {
        {"a folder of the tree",
         "/data/films",
         engine::RemovalOutcome::Result::removed,
         {{FileType::video, {600, 4}}},
         {{FileType::video, {100, 1}}, {FileType::document, {300, 2}}}},
        {"more than was surveyed",
         "/data/films",
         engine::RemovalOutcome::Result::removed,
         {{FileType::video, {900, 9}}, {FileType::audio, {50, 1}}},
         {{FileType::video, {0, 0}}, {FileType::document, {300, 2}}}},
        {"a listed file",
         "/data/films/a.mp4",
         engine::RemovalOutcome::Result::removed,
         {{FileType::video, {200, 1}}},
         {{FileType::video, {500, 4}}, {FileType::document, {300, 2}}}},
        {"failed", "/data/films", engine::RemovalOutcome::Result::failed, {{FileType::video, {600, 4}}}, surveyed},
        {"never surveyed",
         "/elsewhere/films",
         engine::RemovalOutcome::Result::removed,
         {{FileType::video, {600, 4}}},
         surveyed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel::Backend backend = inertBackend();
        backend.remove = [&c](const engine::ListedItem& listed, RemovalMode, const RemovalRules&) {
            engine::RemovalOutcome outcome;
            outcome.path = listed.path;
            outcome.result = c.result;
            outcome.typeTotals = c.tally;
            return outcome;
        };
        AppModel model(backend);
        auto root = makeRoot();
        addNode(addNode(root, "/data", 1000), "films", 600);
        AppModelTestAccess::setRoot(model, root);
        engine::ScanInsights insights;
        insights.topFiles = {{"/data/films/a.mp4", 200, {}, FileType::video, {}}};
        insights.typeTotals = surveyed;
        AppModelTestAccess::setInsights(model, insights);

        removeAndWait(model, listedNow({c.path}));
        EXPECT_EQ(model.insights().typeTotals, c.left);
    }
}

// A file leaves its type's total only when its last link goes. A video
// whose other link lies elsewhere in the survey stays counted when the
// folder holding one link goes (or that link alone, as Clutter lists it);
// without that link it leaves. Every removing path, either mode.
TEST_F(RemovedTypes, AHardLinkedFileLeavesItsTypeOnlyWithItsLastLink) {
    enum class Path { lens, reclaim, clutter };
    const struct {
        const char* name;
        Path path;
    } paths[] = {{"lens", Path::lens}, {"reclaim", Path::reclaim}, {"clutter", Path::clutter}};
    int run = 0;
    for (const auto& p : paths) {
        for (const RemovalMode mode : {RemovalMode::trash, RemovalMode::permanent}) {
            for (const bool linkedOutside : {true, false}) {
                SCOPED_TRACE(std::string(p.name) + (mode == RemovalMode::trash ? " trash" : " permanent") +
                             (linkedOutside ? ", linked from outside" : ", one link"));
                const std::string base = dataHome() + "/linked-" + std::to_string(run++);
                const std::string video = base + "/project/node_modules/film.mp4";
                writeFileOfSize(video, 400'000);
                writeFileOfSize(base + "/Docs/a.pdf", 100'000);
                const std::int64_t size = allocated(video);
                if (linkedOutside) {
                    std::filesystem::create_directories(base + "/store");
                    ASSERT_EQ(::link(video.c_str(), (base + "/store/film.mp4").c_str()), 0);
                }
                AppModel model(systemBackend());
                model.settings().setScanRoots({base});
                model.startScan();
                ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, kWait));
                const TypeTally before = engine::tallyOf(model.insights().typeTotals, FileType::video);
                ASSERT_EQ(before, (TypeTally{size, linkedOutside ? 2 : 1}));
                const AppModel::NodePtr folder = findNodeByPath(model.root(), base + "/project/node_modules");
                ASSERT_TRUE(folder);

                bool removed = false;
                if (p.path == Path::reclaim) {
                    engine::Reclaimable listed =
                        item(folder->path(), folder->size, "node_modules", engine::ReclaimSafety::review);
                    listed.identity = folder->identity();
                    CleanupRun& cleanup = model.modules().cleanup()->cleanupRun();
                    cleanup.clean({listed}, mode == RemovalMode::permanent);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return !cleanup.isCleaning(); }, kWait));
                    ASSERT_EQ(cleanup.lastResults().size(), 1u);
                    removed = cleanup.lastResults().front().outcome.removed();
                } else {
                    std::vector<engine::ListedItem> items = {folder->listed()};
                    if (p.path == Path::clutter) {
                        const auto& files = model.insights().topFiles;
                        const auto listed = std::find_if(files.begin(), files.end(), [](const engine::LargeFile& f) {
                            return f.type == FileType::video;
                        });
                        ASSERT_NE(listed, files.end());
                        items = {listed->listed()};
                    }
                    const std::vector<engine::RemovalOutcome> outcomes = removeAndWait(model, items, mode);
                    ASSERT_EQ(outcomes.size(), 1u);
                    removed = outcomes[0].removed();
                    EXPECT_TRUE(removed) << outcomes[0].message;
                }
                ASSERT_TRUE(removed);
                const TypeTally expected = linkedOutside ? TypeTally{size, 1} : TypeTally{0, 0};
                EXPECT_EQ(engine::tallyOf(model.insights().typeTotals, FileType::video), expected);
            }
        }
    }
}
