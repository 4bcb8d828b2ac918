#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/AboutView.h"
#include "app/AppWindows.h"
#include "app/HelpView.h"
#include "app/SettingsView.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "support/Screenshot.h"
#include "support/TempTree.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/PlainButton.h"

using tolm::app::AppWindows;
using tolm::app::SettingsView;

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

SettingsView* settingsViewIn(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (auto* view = dynamic_cast<SettingsView*>(child)) return view;
    }
    return nullptr;
}

// Whether the whole form shows: the scroll area has nothing left to scroll
// and "Re-scan now" lies inside the window.
void expectWholeFormShown(QWidget* window) {
    QApplication::processEvents();
    SettingsView* view = settingsViewIn(window);
    ASSERT_NE(view, nullptr);
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << window->height();
    QWidget* rescan = view->rescanButton();
    const QRect shown(rescan->mapTo(window, QPoint(0, 0)), rescan->size());
    EXPECT_TRUE(window->rect().contains(shown)) << shown.bottom() << " " << window->height();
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

    // About fits its content at its fixed width; Settings is 460 x 360.
    EXPECT_EQ(about->width(), tolm::app::AboutView::kWidth);
    EXPECT_EQ(settings->size(), QSize(460, 360));
    EXPECT_GE(help->width(), 720);

    EXPECT_FALSE(tolm::test::saveScreenshot(about, "window-about").isEmpty());
    EXPECT_FALSE(tolm::test::saveScreenshot(help, "window-help").isEmpty());
    EXPECT_FALSE(tolm::test::saveScreenshot(settings, "window-settings").isEmpty());
}

// The Settings window's content is always 460 x 360: a form taller than
// that scrolls inside it, and "Re-scan now" is reached by scrolling or by Tab.
TEST(SecondaryWindows, SettingsIsAFixedFrameWhoseFormScrolls) {
    tolm::test::TempTree tree;
    for (const char* name : {"one", "two", "three", "four", "five", "six"}) tree.dir(name);
    tolm::model::AppModel app;
    app.settings().setScanRoots({tree.path("one")});
    AppWindows windows(app);
    QWidget* settings = windows.open(AppWindows::Id::settings);
    const QSize frame = AppWindows::kSettingsSize;
    EXPECT_EQ(frame, QSize(460, 360));
    QApplication::processEvents();
    EXPECT_EQ(settings->size(), frame);
    EXPECT_EQ(settings->minimumSize(), frame);
    EXPECT_EQ(settings->maximumSize(), frame);
    expectWholeFormShown(settings);  // one folder: the whole form, unscrolled
    for (const bool dark : {true, false}) {
        windows.setTheme(dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        EXPECT_FALSE(tolm::test::saveScreenshot(
                         settings, dark ? "window-settings-one-folder" : "window-settings-one-folder-light")
                         .isEmpty());
    }

    // More folders, more rows: the window keeps its size and the form scrolls.
    app.settings().setScanRoots({tree.path("one"), tree.path("two"), tree.path("three"), tree.path("four"),
                                 tree.path("five"), tree.path("six")});
    QApplication::processEvents();
    EXPECT_EQ(settings->size(), frame);
    SettingsView* view = settingsViewIn(settings);
    ASSERT_NE(view, nullptr);
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->shownRoots().size(), 6);

    // Tab brings "Re-scan now" into sight.
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QWidget* rescan = view->rescanButton();
    for (int step = 0; step < 40 && QApplication::focusWidget() != rescan; ++step) {
        QWidget* from = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : settings;
        QTest::keyClick(from, Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), rescan);
    QApplication::processEvents();
    const QRect shown(rescan->mapTo(scroll->viewport(), QPoint(0, 0)), rescan->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << shown.top() << " " << shown.bottom();
    for (const bool dark : {true, false}) {
        windows.setTheme(dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        EXPECT_FALSE(tolm::test::saveScreenshot(
                         settings, dark ? "window-settings-six-folders" : "window-settings-six-folders-light")
                         .isEmpty());
    }

    // A window built afresh for many folders opens at the same size.
    settings->close();
    QTRY_COMPARE(windows.window(AppWindows::Id::settings), nullptr);
    EXPECT_EQ(windows.open(AppWindows::Id::settings)->size(), frame);
}

TEST(SecondaryWindows, EscapeAndCtrlWCloseEachWindow) {
    tolm::model::AppModel app;
    AppWindows windows(app);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const AppWindows::Id id : {AppWindows::Id::about, AppWindows::Id::help, AppWindows::Id::settings}) {
        for (const Key key : {Key{Qt::Key_Escape, Qt::NoModifier}, Key{Qt::Key_W, Qt::ControlModifier}}) {
            QPointer<QWidget> window = windows.open(id);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
            // From wherever the keyboard focus is inside the window.
            QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.data();
            QTest::keyClick(target, key.key, key.modifiers);
            EXPECT_TRUE(window.isNull() || !window->isVisible())
                << tolm::app::windowTitle(id).toStdString() << " " << key.key;
            QTRY_VERIFY(window.isNull());
            EXPECT_EQ(windows.window(id), nullptr);
        }
    }
}

// Help opens centred over the main window, wherever that stands.
TEST(SecondaryWindows, HelpOpensCentredOverTheMainWindow) {
    tolm::model::AppModel app;
    AppWindows windows(app);
    QWidget main;
    main.setGeometry(140, 90, 1100, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    windows.setMainWindow(&main);
    QWidget* help = windows.open(AppWindows::Id::help);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // Within the few pixels a frame not yet known when it was placed may add.
    const QPoint gap = help->frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(gap.manhattanLength(), 8) << gap.x() << "," << gap.y();
}
