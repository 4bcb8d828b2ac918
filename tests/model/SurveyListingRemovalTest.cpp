// What a survey listed is removed only where the survey saw it: the survey
// never follows a link, so an item reached now through a link below the scan
// root is not the listing's, whichever screen asks.

#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "support/ReclaimFixtures.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
namespace fs = std::filesystem;

namespace {

class SurveyListingRemoval : public FreshDataHome {};

std::shared_ptr<engine::FSNode> nodeAt(const std::shared_ptr<engine::FSNode>& root, const std::string& path) {
    std::vector<std::shared_ptr<engine::FSNode>> pending{root};
    while (!pending.empty()) {
        auto node = pending.back();
        pending.pop_back();
        if (node->path() == path) return node;
        for (const auto& child : node->children) pending.push_back(child);
    }
    return nullptr;
}

}  // namespace

// The survey lists proj/sub/node_modules (Reclaim), proj/sub/pkg (the Lens)
// and proj/sub/video.mkv (Clutter). Then sub moves elsewhere and a link
// takes its name: the same items, reached through a link the survey never
// followed. Every removal is refused, the link named, and nothing moves.
TEST_F(SurveyListingRemoval, AnItemBehindALinkBelowTheScanRootIsRefused) {
    const std::string root = dataHome() + "/proj";
    const std::string sub = root + "/sub";
    tolm::test::writeFile(sub + "/node_modules/left-pad/index.js", "module");
    tolm::test::writeFile(sub + "/pkg/lib.so", "library");
    tolm::test::writeFile(sub + "/video.mkv", std::string(20'000, 'v'));

    AppModel model;
    model.settings().setScanRoots({root});
    model.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanPhase() == AppModel::ScanPhase::finished; }, 60'000));
    std::vector<engine::ListedItem> items;
    for (const engine::Reclaimable& reclaimable : model.reclaimables()) {
        if (reclaimable.path == sub + "/node_modules") items.push_back(reclaimable.listed());
    }
    const auto node = nodeAt(model.root(), sub + "/pkg");
    ASSERT_TRUE(node);
    items.push_back(node->listed());
    for (const engine::LargeFile& file : model.insights().topFiles) {
        if (file.path == sub + "/video.mkv") items.push_back(file.listed());
    }
    ASSERT_EQ(items.size(), 3u);

    const std::string moved = dataHome() + "/elsewhere";
    fs::rename(sub, moved);
    fs::create_directory_symlink(moved, sub);

    for (const RemovalMode mode : {RemovalMode::trash, RemovalMode::permanent}) {
        const std::vector<engine::RemovalOutcome> outcomes = removeAndWait(model, items, mode);
        ASSERT_EQ(outcomes.size(), items.size());
        for (const engine::RemovalOutcome& outcome : outcomes) {
            EXPECT_EQ(outcome.result, engine::RemovalOutcome::Result::refused) << outcome.path;
            EXPECT_EQ(outcome.message,
                      outcome.path +
                          (mode == RemovalMode::trash ? " was not moved to the Trash: " : " was not deleted: ") + sub +
                          " has become a symbolic link since it was listed.");
        }
    }
    EXPECT_EQ(tolm::test::readFile(moved + "/node_modules/left-pad/index.js"), "module");
    EXPECT_EQ(tolm::test::readFile(moved + "/pkg/lib.so"), "library");
    EXPECT_TRUE(tolm::test::exists(moved + "/video.mkv"));
    EXPECT_FALSE(tolm::test::exists(engine::homeTrashFolder() + "/files"));
    model.cancelScan();
}
