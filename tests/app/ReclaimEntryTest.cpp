// The three ways into the Reclaim screen from the Overview (the "Reclaim
// junk" pill before a survey, "Review →" and the Reclaim card after one) all
// show the Reclaim screen's own view.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TolmApp.h"
#include "model/AppSettings.h"
#include "screens/reclaim/DevCleanupView.h"
#include "support/TempTree.h"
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

    template <class Button, class Match>
    Button* find(Match match) {
        for (Button* button : root().detailContent()->findChildren<Button*>()) {
            if (match(button)) return button;
        }
        return nullptr;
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
    QTest::qWait(50);

    auto* review = find<QAbstractButton>([](auto* b) { return b->objectName() == "reviewPill"; });
    ASSERT_NE(review, nullptr);
    QTest::mouseClick(review, Qt::LeftButton);
    EXPECT_TRUE(showsReclaim());

    model().setSelection(Screen::survey);
    QTest::qWait(50);
    auto* card = find<tolm::ui::ModuleCard>([](auto* c) { return c->text() == "Reclaim"; });
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_TRUE(showsReclaim());
}
