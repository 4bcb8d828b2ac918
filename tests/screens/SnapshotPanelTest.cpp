/*
 * Tests SnapshotPanel against a fake snapshot source and a fake administrator runner, and checks
 * the pure SystemFigures helpers. FakeSource can hold each listing on a condition variable until
 * the test releases it, so a test can overlap two refreshes or destroy the panel while a listing
 * is still running. FakeAdmin records the last argument of every administrator request and answers
 * with a fixed exit status and output. settle waits until the panel is neither listing nor running
 * an action, and each panel test checks the panel's state after that.
 */
#include "screens/system/SnapshotPanel.h"

#include <QTest>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "screens/system/SystemFigures.h"
#include "services/ShellQuote.h"

namespace tolm::screens {
namespace {

using services::LocalSnapshot;
using services::SnapshotList;

// Only name, purgeable and isOSUpdate are set; date keeps its default, which snapshotDateText
// shows as "no date".
LocalSnapshot snapshot(const char* number, bool purgeable, bool osUpdate = false) {
    LocalSnapshot s;
    s.name = number;
    s.purgeable = purgeable;
    s.isOSUpdate = osUpdate;
    return s;
}

// A snapshot source whose listings can be held back until the test lets them
// go, and whose command lines name what they act on.
class FakeSource final : public services::SnapshotSource {
public:
    // Each call takes the next call number and blocks until that number is below m_released. The
    // answer is picked by call number and clamped to the last one: with two answers, call 0 gets
    // the first and calls 1, 2 and later get the second.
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
    // Sets the threshold rather than adding to it and wakes every waiter, so release(2) lets calls
    // 0 and 1 through together.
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
    // Mutable because list is const yet must count its calls.
    mutable int m_calls = 0;
    // Large by default so listings never block unless a test first calls release(0).
    int m_released = 1'000'000;
    // Starts with one default SnapshotList so list's at() has an entry even when answer is never
    // called; that default is what the first case reads as noTool.
    std::vector<SnapshotList> m_answers{SnapshotList{}};
};

// Records every administrator line and answers with a fixed outcome.
struct FakeAdmin {
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    int exit = 0;
    std::string output;

    // Copies the shared lines pointer, exit and output when called, so the test still reads every
    // recorded line through its own pointer, and later edits to this FakeAdmin do not change a
    // runner already handed out.
    std::shared_ptr<const services::AdminRunner> runner() const {
        auto record = lines;
        const int status = exit;
        const std::string text = output;
        return std::make_shared<const services::AdminRunner>(
            [record, status, text](const engine::ChildRequest& request) {
                record->push_back(request.args.back());
                engine::ChildOutcome outcome;
                outcome.started = true;
                outcome.exitStatus = status;
                outcome.output = text;
                return outcome;
            },
            "/usr/bin/pkexec");
    }
};

// Setting available is what separates a real, possibly empty listing from SnapshotList{}, which
// the panel reports as noTool.
SnapshotList listed(std::vector<LocalSnapshot> snapshots) {
    SnapshotList list;
    list.available = true;
    list.snapshots = std::move(snapshots);
    return list;
}

// Returns false if the panel is still busy after five seconds.
bool settle(const SnapshotPanel& panel) {
    return QTest::qWaitFor([&] { return !panel.loading() && !panel.actionRunning(); }, 5000);
}

}  // namespace

TEST(SnapshotPanel, TellsNoToolFailureAndNoneApart) {
    SnapshotList failed;
    failed.available = true;
    failed.failure = "No permissions.";
    struct Case {
        SnapshotList answer;
        SnapshotPanel::Listing listing;
        QString failure;
        size_t count;
    } cases[] = {
        {SnapshotList{}, SnapshotPanel::Listing::noTool, {}, 0},
        {failed, SnapshotPanel::Listing::failed, QStringLiteral("No permissions."), 0},
        {listed({}), SnapshotPanel::Listing::listed, {}, 0},
        {listed({snapshot("2", true, true), snapshot("4", false)}), SnapshotPanel::Listing::listed, {}, 2},
    };
    // A fresh source and panel per case, so each one starts at notYet.
    for (const Case& c : cases) {
        auto source = std::make_shared<FakeSource>();
        source->answer({c.answer});
        SnapshotPanel panel({source, FakeAdmin{}.runner()});
        EXPECT_EQ(panel.listing(), SnapshotPanel::Listing::notYet);
        panel.refreshSnapshots();
        EXPECT_TRUE(panel.loading());
        ASSERT_TRUE(settle(panel));
        EXPECT_EQ(panel.listing(), c.listing);
        EXPECT_EQ(panel.failure(), c.failure);
        EXPECT_EQ(panel.snapshots().size(), c.count);
    }
}

TEST(SnapshotPanel, AStaleListingNeverOverwritesANewerOne) {
    auto source = std::make_shared<FakeSource>();
    source->answer({listed({snapshot("1", true), snapshot("2", true)}), listed({snapshot("2", true)})});
    // Holds every listing until release is called.
    source->release(0);
    SnapshotPanel panel({source, FakeAdmin{}.runner()});
    panel.refreshSnapshots();  // the slow, older listing
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->calls() == 1; }, 5000));
    panel.refreshSnapshots();  // the newer one
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->calls() == 2; }, 5000));
    source->release(2);  // both end; the older one's answer must be dropped
    ASSERT_TRUE(settle(panel));
    // Gives a late delivery of the older answer time to arrive after settle, so the check below
    // would catch it.
    QTest::qWait(50);
    ASSERT_EQ(panel.snapshots().size(), 1u);
    EXPECT_EQ(panel.snapshots()[0].name, "2");
}

TEST(SnapshotPanel, CommandsShowTheirTextListAgainAndNeverRunTwice) {
    auto source = std::make_shared<FakeSource>();
    source->answer({listed({snapshot("7", true), snapshot("8", false)})});
    FakeAdmin admin;
    admin.output = "deleted\n";
    SnapshotPanel panel({source, admin.runner()});
    panel.refreshSnapshots();
    ASSERT_TRUE(settle(panel));
    const int listingsBefore = source->calls();

    // The fake's thinLine writes the byte count the panel passes, which the check below expects as
    // 5000000000.
    panel.thinAction();
    EXPECT_TRUE(panel.actionRunning());
    panel.thinAction();                        // a second press while one runs
    panel.deleteAction(panel.snapshots()[0]);  // and a delete: both refused
    ASSERT_TRUE(settle(panel));
    ASSERT_EQ(admin.lines->size(), 1u);
    EXPECT_EQ((*admin.lines)[0], "thin 5000000000");
    EXPECT_EQ(panel.lastActionOutput(), QStringLiteral("deleted\n"));
    EXPECT_EQ(source->calls(), listingsBefore + 1);  // listed again after the command

    // Delete acts on the snapshot clicked, by its number; a pinned one never runs.
    panel.deleteAction(panel.snapshots()[1]);
    // Snapshot "8" is not purgeable, so this delete never starts and no line is recorded.
    EXPECT_FALSE(panel.actionRunning());
    panel.deleteAction(panel.snapshots()[0]);
    ASSERT_TRUE(settle(panel));
    ASSERT_EQ(admin.lines->size(), 2u);
    // shellQuote wraps the snapshot name in single quotes before it reaches the line.
    EXPECT_EQ((*admin.lines)[1], "delete '7'");
}

TEST(SnapshotPanel, RefusedPromptAndSilentSuccessWordings) {
    auto source = std::make_shared<FakeSource>();
    source->answer({listed({snapshot("7", true)})});
    FakeAdmin refused;
    // A nonzero exit with output must give a wording that starts with "cancelled or failed: ".
    refused.exit = 126;
    refused.output = "Not authorized";
    SnapshotPanel panel({source, refused.runner()});
    // No listing precedes this action; the refused outcome alone decides the wording.
    panel.thinAction();
    ASSERT_TRUE(settle(panel));
    ASSERT_TRUE(panel.lastActionOutput().has_value());
    EXPECT_TRUE(panel.lastActionOutput()->startsWith(QStringLiteral("cancelled or failed: ")));

    FakeAdmin silent;  // success without output clears the line
    SnapshotPanel quiet({source, silent.runner()});
    quiet.thinAction();
    ASSERT_TRUE(settle(quiet));
    EXPECT_EQ(quiet.lastActionOutput(), QString());
}

TEST(SnapshotPanel, AResultForADroppedVisitReachesNothing) {
    auto source = std::make_shared<FakeSource>();
    source->release(0);
    auto panel = std::make_unique<SnapshotPanel>(SnapshotServices{source, FakeAdmin{}.runner()});
    panel->refreshSnapshots();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->calls() == 1; }, 5000));
    panel.reset();  // the user left the screen while snapper ran
    source->release(1);
    QTest::qWait(100);  // the job ends and hands back into nothing
    // Passes as long as delivering the released listing after the panel is gone does not crash.
    SUCCEED();
}

TEST(SystemFigures, CapacityIsClampedAtZero) {
    struct Case {
        services::VolumeInfo volume;
        CapacityFigures expected;
    } cases[] = {
        {{500, 200, 260}, {500, 300, 200, 60}},
        {{500, 200, 150}, {500, 300, 200, 0}},  // important below available: no reserve
        {{500, 700, 700}, {500, 0, 700, 0}},    // available above total: nothing used
        {{0, 0, 0}, {0, 0, 0, 0}},
    };
    // First case traced: total 500, available 200, important 260 give used 500 − 200 = 300, free
    // 200 and reserved 260 − 200 = 60. In the second, important 150 is below available 200, so
    // reserved is 0; in the third, available 700 exceeds total 500, so used is 0.
    for (const Case& c : cases) {
        const auto figures = capacityFigures(c.volume);
        ASSERT_TRUE(figures.has_value());
        EXPECT_EQ(figures->total, c.expected.total);
        EXPECT_EQ(figures->used, c.expected.used);
        EXPECT_EQ(figures->free, c.expected.free);
        EXPECT_EQ(figures->reserved, c.expected.reserved);
    }
    // Without volume information there are no figures at all, not zeros.
    EXPECT_FALSE(capacityFigures(std::nullopt).has_value());
}

TEST(SystemFigures, Texts) {
    // Zero skipped folders gives empty text; one takes the singular "folder" and every other count
    // the plural.
    EXPECT_EQ(blockedFoldersText(0), QString());
    EXPECT_EQ(blockedFoldersText(1), QStringLiteral("1 folder skipped during the scan — normal."));
    EXPECT_EQ(blockedFoldersText(12345), QStringLiteral("12345 folders skipped during the scan — normal."));
    EXPECT_EQ(snapshotKindText(snapshot("2", true, true)), QStringLiteral("OS update"));
    EXPECT_EQ(snapshotKindText(snapshot("4", true, false)), QStringLiteral("Timeline"));
    EXPECT_EQ(snapshotDateText(snapshot("4", true)), QStringLiteral("no date"));
    LocalSnapshot dated = snapshot("5", true);
    dated.date = std::chrono::system_clock::now();
    EXPECT_NE(snapshotDateText(dated), QStringLiteral("no date"));
}

}  // namespace tolm::screens
