// The three ways into the Reclaim screen from the Overview (the "Reclaim
// junk" pill before a survey, "Review →" and the Reclaim card after one) all
// show the Reclaim screen's own view; what the user ticked there is still
// there when they come back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <sys/stat.h>

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "app/SidebarItem.h"
#include "app/TolmApp.h"
#include "model/AppSettings.h"
#include "screens/reclaim/DevCleanupView.h"
#include "screens/reclaim/DeveloperMode.h"
#include "screens/reclaim/DryRunSheet.h"
#include "screens/reclaim/NormalMode.h"
#include "support/BackgroundIdle.h"
#include "support/ClickTarget.h"
#include "support/TempTree.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/FeaturePill.h"
#include "ui/widgets/ModuleCard.h"

using namespace tolm::app;
using tolm::model::AppModel;
using tolm::model::Screen;

namespace {

class ReclaimEntry : public ::testing::Test {
protected:
    void SetUp() override {
        m_tree.file("web/package.json", 10);
        m_tree.file("web/node_modules/left-pad/index.js", 8192);
        m_app = std::make_unique<TolmApp>(TolmApp::Options{false});
        root().setLaunchCheck({});
        model().settings().setScanRoots({m_tree.path()});
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }
    void TearDown() override { m_app.reset(); }

    AppModel& model() { return m_app->model(); }
    MainWindow& window() { return m_app->mainWindow(); }
    RootView& root() { return *window().rootView(); }

    bool showsReclaim() {
        QWidget* content = root().detailContent();
        return model().selection() == Screen::reclaim && content &&
               (qobject_cast<tolm::screens::DevCleanupView*>(content) ||
                content->findChild<tolm::screens::DevCleanupView*>());
    }

    // The Reclaim screen's view, reached as the user does: by its sidebar entry.
    tolm::screens::DevCleanupView* visitReclaim() {
        QTest::mouseClick(root().sidebar()->item(Screen::reclaim), Qt::LeftButton);
        return qobject_cast<tolm::screens::DevCleanupView*>(root().detailContent());
    }
    void leaveReclaim() {
        // A review sheet is window-modal, so the user leaves by a shortcut
        // or the tray menu; both set the selection.
        model().setSelection(Screen::survey);
        QTest::qWait(0);
    }
    void survey() {
        model().startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().scanPhase() == AppModel::ScanPhase::finished; }, 30000));
        ASSERT_FALSE(model().reclaimables().empty());
    }

    // The matching button a click reaches, once there is one: a screen's
    // view is laid out, and its results shown, after the selection changed.
    template <class Button, class Match>
    Button* find(Match match) {
        Button* found = nullptr;
        QTest::qWaitFor(
            [&] {
                // By its C++ type: findChildren would also give buttons of a
                // base class when the type names no metaobject of its own.
                for (QWidget* widget : root().detailContent()->findChildren<QWidget*>()) {
                    auto* button = dynamic_cast<Button*>(widget);
                    if (!button || !button->isVisible() || !match(button)) continue;
                    // Scrolled to, as the user would, when it lies below the fold.
                    for (QWidget* above = button->parentWidget(); above; above = above->parentWidget()) {
                        if (auto* area = qobject_cast<QScrollArea*>(above)) {
                            area->ensureWidgetVisible(button);
                            break;
                        }
                    }
                    if (tolm::test::clickReaches(button)) found = button;
                }
                return found != nullptr;
            },
            30'000);
        return found;
    }

    tolm::test::TempTree m_tree;
    std::unique_ptr<TolmApp> m_app;
};

}  // namespace

TEST_F(ReclaimEntry, PillReviewAndCardLeadToTheReclaimScreen) {
    auto* pill = find<tolm::ui::FeaturePill>([](auto* p) { return p->screen() == Screen::reclaim; });
    ASSERT_NE(pill, nullptr);
    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_TRUE(showsReclaim());

    model().setSelection(Screen::survey);
    model().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().scanPhase() == AppModel::ScanPhase::finished; }, 30000));
    ASSERT_FALSE(model().reclaimables().empty());

    auto* review = find<QAbstractButton>([](auto* b) { return b->objectName() == "reviewPill"; });
    ASSERT_NE(review, nullptr);
    QTest::mouseClick(review, Qt::LeftButton);
    EXPECT_TRUE(showsReclaim());

    model().setSelection(Screen::survey);
    auto* card = find<tolm::ui::ModuleCard>([](auto* c) { return c->text() == "Reclaim"; });
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_TRUE(showsReclaim());
}

// Leaving the Reclaim screen and coming back keeps Normal mode's ticks (the
// user's own), while Developer mode's age filter starts again at 14 days; a
// review open when the user left is closed, and the next one opens as usual.
TEST_F(ReclaimEntry, LeavingAndComingBackKeepsTheTicksButNotTheFilterNorTheReview) {
    survey();
    model().settings().setAudience(tolm::model::AppSettings::Audience::developer);
    tolm::screens::DevCleanupView* view = visitReclaim();
    ASSERT_NE(view, nullptr);
    view->developerMode()->slider()->setValue(30);
    model().settings().setAudience(tolm::model::AppSettings::Audience::normal);
    ASSERT_FALSE(view->model().selectedCategories().contains("node_modules"));
    view->model().toggleCategory("node_modules");
    leaveReclaim();

    view = visitReclaim();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->model().selectedCategories().contains("node_modules"));
    EXPECT_TRUE(view->normalMode()->reviewButton()->isEnabled());
    model().settings().setAudience(tolm::model::AppSettings::Audience::developer);
    EXPECT_EQ(view->developerMode()->slider()->value(), 14);
    EXPECT_EQ(view->model().ageDays(), 14);

    // A review left open goes with the visit; the next visit opens one again.
    view->developerMode()->slider()->setValue(0);
    QTest::mouseClick(view->developerMode()->cleanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->sheet() != nullptr; }, 10'000));
    leaveReclaim();
    view = visitReclaim();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_EQ(view->sheet(), nullptr);
    EXPECT_FALSE(view->model().showDryRun());
    view->developerMode()->slider()->setValue(0);  // the tree was written just now
    QTest::mouseClick(view->developerMode()->cleanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->sheet() != nullptr; }, 10'000));
    view->sheet()->cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->sheet() == nullptr; }, 10'000));
}

// A clean-up still running when the user leaves runs to its end; its sheet
// stays over the window to show what it did, and the model keeps it for the
// next visit.
TEST_F(ReclaimEntry, ACleanUpRunningWhenTheUserLeavesFinishesAndIsKept) {
    survey();
    model().settings().setAudience(tolm::model::AppSettings::Audience::developer);
    tolm::screens::DevCleanupView* view = visitReclaim();
    ASSERT_NE(view, nullptr);
    view->developerMode()->slider()->setValue(0);
    QTest::mouseClick(view->developerMode()->cleanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->sheet() != nullptr; }, 10'000));
    QPointer<tolm::screens::DryRunSheet> sheet = view->sheet();
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(view->model().cleanupRun().isCleaning());
    tolm::model::DevCleanupModel& cleanup = view->model();
    leaveReclaim();

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return sheet && sheet->phase() == tolm::screens::DryRunSheet::Phase::done; }, 20'000));
    EXPECT_TRUE(sheet->window()->isVisible());
    EXPECT_EQ(sheet->headline(), "Moved to the Trash");
    ASSERT_EQ(cleanup.cleanupRun().lastResults().size(), 1u);
    EXPECT_EQ(cleanup.cleanupRun().reclaimedCount(), 1);
    struct stat st;
    EXPECT_NE(lstat(m_tree.path("web/node_modules").c_str(), &st), 0) << "moved to the Trash";
    QTest::mouseClick(sheet->keepButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet == nullptr; }, 10'000));
    EXPECT_FALSE(cleanup.showDryRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().scanPhase() == AppModel::ScanPhase::finished; }, 30000));

    view = visitReclaim();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sheet(), nullptr);
    EXPECT_EQ(view->model().cleanupRun().reclaimedCount(), 1);
    // What went left the list at once; nothing holds the screen back when
    // there is something to clean again.
    EXPECT_TRUE(view->model().items().empty());
    m_tree.file("web/node_modules/left-pad/index.js", 8192);
    survey();
    view->developerMode()->slider()->setValue(0);
    EXPECT_TRUE(view->developerMode()->cleanButton()->isEnabled());
}
