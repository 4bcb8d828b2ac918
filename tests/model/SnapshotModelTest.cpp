#include "model/SnapshotModel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "services/ShellQuote.h"
#include "support/BackgroundIdle.h"
#include "support/LocalSnapshots.h"

namespace tolm::model {
namespace {

using services::LocalSnapshot;
using services::SnapshotList;

using test::FakeAdmin;
using test::snapshot;

// A snapshot source whose listings can be held back until the test lets them
// go, and whose command lines name what they act on.
class FakeSource final : public services::SnapshotSource {
public:
    SnapshotList list(const std::string&) const override {
        std::unique_lock lock(m_mutex);
        const int call = m_calls++;
        m_wake.wait(lock, [&] { return call < m_released; });
        return m_answers.at(static_cast<size_t>(std::min<int>(call, static_cast<int>(m_answers.size()) - 1)));
    }
    std::string thinLine(int64_t bytes, int, const std::string&) const override {
        return "thin " + std::to_string(bytes);
    }
    std::string deleteLine(const LocalSnapshot& s) const override { return "delete " + services::shellQuote(s.name); }

    // The answer of each listing in call order (the last repeats).
    void answer(std::vector<SnapshotList> answers) { m_answers = std::move(answers); }
    void release(int count) {
        std::lock_guard lock(m_mutex);
        m_released = count;
        m_wake.notify_all();
    }
    int calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable int m_calls = 0;
    int m_released = 1'000'000;
    std::vector<SnapshotList> m_answers{SnapshotList{}};
};

SnapshotList listed(std::vector<LocalSnapshot> snapshots) {
    SnapshotList list;
    list.available = true;
    list.snapshots = std::move(snapshots);
    return list;
}

bool settle(const SnapshotModel& model) {
    return QTest::qWaitFor([&] { return !model.loading() && !model.actionRunning(); }, 5000);
}

}  // namespace

TEST(SnapshotModel, TellsNoToolFailureAndNoneApart) {
    SnapshotList failed;
    failed.available = true;
    failed.failure = "No permissions.";
    struct Case {
        SnapshotList answer;
        SnapshotModel::Listing listing;
        QString failure;
        size_t count;
    } cases[] = {
        {SnapshotList{}, SnapshotModel::Listing::noTool, {}, 0},
        {failed, SnapshotModel::Listing::failed, QStringLiteral("No permissions."), 0},
        {listed({}), SnapshotModel::Listing::listed, {}, 0},
        {listed({snapshot("2", true, true), snapshot("4", false)}), SnapshotModel::Listing::listed, {}, 2},
    };
    for (const Case& c : cases) {
        auto source = std::make_shared<FakeSource>();
        source->answer({c.answer});
        SnapshotModel model({source, FakeAdmin{}.runner()});
        EXPECT_EQ(model.listing(), SnapshotModel::Listing::notYet);
        model.refreshSnapshots();
        EXPECT_TRUE(model.loading());
        ASSERT_TRUE(settle(model));
        EXPECT_EQ(model.listing(), c.listing);
        EXPECT_EQ(model.failure(), c.failure);
        EXPECT_EQ(model.snapshots().size(), c.count);
    }
}

TEST(SnapshotModel, AStaleListingNeverOverwritesANewerOne) {
    auto source = std::make_shared<FakeSource>();
    source->answer({listed({snapshot("1", true), snapshot("2", true)}), listed({snapshot("2", true)})});
    source->release(0);
    SnapshotModel model({source, FakeAdmin{}.runner()});
    model.refreshSnapshots();  // the slow, older listing
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->calls() == 1; }, 5000));
    model.refreshSnapshots();  // the newer one
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->calls() == 2; }, 5000));
    source->release(2);  // both end; the older one's answer must be dropped
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    ASSERT_EQ(model.snapshots().size(), 1u);
    EXPECT_EQ(model.snapshots()[0].name, "2");
}

TEST(SnapshotModel, CommandsShowTheirTextListAgainAndNeverRunTwice) {
    auto source = std::make_shared<FakeSource>();
    source->answer({listed({snapshot("7", true), snapshot("8", false)})});
    FakeAdmin admin;
    admin.output = "deleted\n";
    SnapshotModel model({source, admin.runner()});
    model.refreshSnapshots();
    ASSERT_TRUE(settle(model));
    const int listingsBefore = source->calls();

    model.thinAction();
    EXPECT_TRUE(model.actionRunning());
    model.thinAction();                        // a second press while one runs
    model.deleteAction(model.snapshots()[0]);  // and a delete: both refused
    ASSERT_TRUE(settle(model));
    ASSERT_EQ(admin.lines->size(), 1u);
    EXPECT_EQ((*admin.lines)[0], "thin 5000000000");
    EXPECT_EQ(model.lastActionOutput(), QStringLiteral("deleted\n"));
    EXPECT_EQ(source->calls(), listingsBefore + 1);  // listed again after the command

    // Delete acts on the snapshot clicked, by its number; a pinned one never runs.
    model.deleteAction(model.snapshots()[1]);
    EXPECT_FALSE(model.actionRunning());
    model.deleteAction(model.snapshots()[0]);
    ASSERT_TRUE(settle(model));
    ASSERT_EQ(admin.lines->size(), 2u);
    EXPECT_EQ((*admin.lines)[1], "delete '7'");
}

TEST(SnapshotModel, RefusedPromptAndSilentSuccessWordings) {
    auto source = std::make_shared<FakeSource>();
    source->answer({listed({snapshot("7", true)})});
    FakeAdmin refused;
    refused.exit = 126;
    refused.output = "Not authorized";
    SnapshotModel model({source, refused.runner()});
    model.thinAction();
    ASSERT_TRUE(settle(model));
    ASSERT_TRUE(model.lastActionOutput().has_value());
    EXPECT_TRUE(model.lastActionOutput()->startsWith(QStringLiteral("cancelled or failed: ")));

    FakeAdmin silent;  // success without output clears the line
    SnapshotModel quiet({source, silent.runner()});
    quiet.thinAction();
    ASSERT_TRUE(settle(quiet));
    EXPECT_EQ(quiet.lastActionOutput(), QString());
}

// The model goes with the application: a listing still running is waited
// for, and its result reaches nothing.
TEST(SnapshotModel, GoingWhileAListingRunsWaitsForItAndDropsItsResult) {
    auto source = std::make_shared<FakeSource>();
    source->release(0);
    auto going = std::make_shared<engine::CancelFlag>();  // the model raises it as it goes
    auto model = std::make_unique<SnapshotModel>(SnapshotServices{source, FakeAdmin{}.runner(), going});
    model->refreshSnapshots();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->calls() == 1; }, 5000));
    bool answeredLate = false;
    std::thread answer([&] {
        // snapper answers once the model is going; after a minute without
        // that, it answers anyway and the test fails rather than hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!going->isRaised() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        answeredLate = going->isRaised();
        source->release(1);
    });
    model.reset();  // the application quits while snapper runs
    answer.join();
    EXPECT_TRUE(answeredLate);
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());  // a result handed back would reach nothing
    EXPECT_EQ(source->calls(), 1);
}

// A new visit forgets the output of a command that has ended, and only that.
TEST(SnapshotModel, ANewVisitForgetsTheLastOutput) {
    auto source = std::make_shared<FakeSource>();
    source->answer({listed({snapshot("7", true)})});
    FakeAdmin admin;
    admin.output = "thinned\n";
    SnapshotModel model({source, admin.runner()});
    QSignalSpy changed(&model, &SnapshotModel::changed);
    model.beginVisit();
    EXPECT_EQ(changed.count(), 0) << "nothing to forget";
    model.thinAction();
    ASSERT_TRUE(settle(model));
    ASSERT_EQ(model.lastActionOutput(), QStringLiteral("thinned\n"));
    model.beginVisit();
    EXPECT_FALSE(model.lastActionOutput().has_value());
    ASSERT_EQ(model.snapshots().size(), 1u) << "the listing stays";
}

}  // namespace tolm::model
