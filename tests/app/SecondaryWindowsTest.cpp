#include <QApplication>
#include <gtest/gtest.h>

#include "Screenshot.h"
#include "app/AboutView.h"
#include "app/AppWindows.h"
#include "app/HelpView.h"
#include "app/SettingsView.h"
#include "model/AppModel.h"

using tolm::app::AppWindows;

namespace {

// Views of type T anywhere in visible top-level windows (the views have no
// meta-object of their own, so findChildren<T> cannot tell them apart).
template <typename T>
int shownViews() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (dynamic_cast<T*>(child) != nullptr) ++count;
        }
    }
    return count;
}

}  // namespace

TEST(SecondaryWindows, AboutAndHelpOpenOnceEach) {
    tolm::model::AppModel app;
    AppWindows windows(app);
    for (const AppWindows::Id id : {AppWindows::Id::about, AppWindows::Id::help, AppWindows::Id::settings}) {
        QWidget* first = windows.open(id);
        QWidget* again = windows.open(id);
        EXPECT_EQ(first, again);
        EXPECT_TRUE(first->isVisible());
    }
    QWidget* about = windows.window(AppWindows::Id::about);
    QWidget* help = windows.window(AppWindows::Id::help);
    QWidget* settings = windows.window(AppWindows::Id::settings);
    EXPECT_EQ(shownViews<tolm::app::AboutView>(), 1);
    EXPECT_EQ(shownViews<tolm::app::HelpView>(), 1);
    EXPECT_EQ(shownViews<tolm::app::SettingsView>(), 1);

    // The About window fits its content at the fixed width; Settings keeps its frame.
    EXPECT_EQ(about->width(), tolm::app::AboutView::kWidth);
    EXPECT_EQ(settings->size(), QSize(460, 360));
    EXPECT_GE(help->width(), 720);

    EXPECT_FALSE(tolm::test::saveScreenshot(about, "window-about").isEmpty());
    EXPECT_FALSE(tolm::test::saveScreenshot(help, "window-help").isEmpty());
    EXPECT_FALSE(tolm::test::saveScreenshot(settings, "window-settings").isEmpty());
}
