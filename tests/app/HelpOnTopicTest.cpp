/*
 * Tests that Help opens on a given screen's topic. AppWindows::openHelp creates one Help window,
 * or reuses it, and moves its HelpView to the topic. A screen's "Learn more" button reaches
 * openHelp only through the opener installed with setHelpOpener.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/AppWindows.h"
#include "app/HelpTopic.h"
#include "app/HelpView.h"
#include "app/ScreenViews.h"
#include "model/AppModel.h"
#include "screens/system/HealthView.h"
#include "ui/HelpLink.h"
#include "ui/widgets/Popover.h"

using tolm::app::AppWindows;

TEST(HelpOnTopic, OpensTheHelpWindowOnTheScreensTopic) {
    tolm::model::AppModel app;
    AppWindows windows(app);
    QWidget* window = windows.openHelp(tolm::model::Screen::health);
    ASSERT_NE(window, nullptr);
    auto* help = window->findChild<tolm::app::HelpView*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentTopic().screen, tolm::model::Screen::health);
    // A second call returns the same window and only retargets its HelpView.
    EXPECT_EQ(windows.openHelp(tolm::model::Screen::tune), window) << "one Help window";
    EXPECT_EQ(help->currentTopic().screen, tolm::model::Screen::tune);
}

TEST(HelpOnTopic, LearnMoreOnTheHealthScreenOpensHelpOnHealth) {
    tolm::model::AppModel app;
    AppWindows windows(app);
    // The opener is global and captures the local windows, so it is cleared again at the end of
    // the test.
    tolm::ui::setHelpOpener([&windows](tolm::model::Screen topic) { windows.openHelp(topic); });
    std::unique_ptr<QWidget> view(tolm::app::makeScreenView(tolm::model::Screen::health, app));
    auto* health = dynamic_cast<tolm::screens::HealthView*>(view.get());
    ASSERT_NE(health, nullptr);
    view->resize(900, 900);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The info button opens the popover; "Learn more" inside it must close the popover and open
    // Help on Health.
    QTest::mouseClick(health->infoButton(), Qt::LeftButton);
    ASSERT_TRUE(health->popover()->isVisible());
    QTest::mouseClick(health->learnMoreButton(), Qt::LeftButton);
    EXPECT_FALSE(health->popover()->isVisible());
    QWidget* window = windows.window(AppWindows::Id::help);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<tolm::app::HelpView*>()->currentTopic().screen, tolm::model::Screen::health);
    // Clears the global opener so no later code calls into the destroyed windows object.
    tolm::ui::setHelpOpener({});
}
