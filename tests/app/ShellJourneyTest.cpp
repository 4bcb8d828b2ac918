// Journeys through the main window as the user drives it: sidebar clicks,
// menu shortcuts, the developer switch, the appearance, closing and quitting.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/SettingsView.h"
#include "app/Sidebar.h"
#include "app/SidebarItem.h"
#include "app/TolmApp.h"
#include "app/TopBar.h"
#include "engine/reclaim/Reclaimable.h"
#include "model/AppSettings.h"
#include "screens/survey/SurveyView.h"
#include "support/EnvOverride.h"
#include "support/ModelTestAccess.h"
#include "support/Screenshot.h"
#include "support/TempTree.h"
#include "ui/Contrast.h"
#include "ui/KeyboardFocus.h"
#include "ui/SystemColorScheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/FeaturePill.h"
#include "ui/widgets/ToggleSwitch.h"

using tolm::model::AppModelTestAccess;

using namespace tolm::app;
using tolm::model::AppModel;
using tolm::model::AppSettings;
using tolm::model::Screen;

namespace {

// Each journey gets a TolmApp built without a tray, a two-file temporary tree as its only scan
// root, and the main window shown and active. A failed ASSERT in SetUp stops the test.
class ShellJourney : public ::testing::Test {
protected:
    void SetUp() override {
        // Two small files in separate folders give a survey something to count without taking
        // long.
        m_tree.file("a/one.bin", 4096);
        m_tree.file("b/two.bin", 8192);
        // Options{false} is the no-tray setup that WithoutATrayClosingTheLastWindowQuits checks,
        // so closing the last window would quit.
        m_app = std::make_unique<TolmApp>(TolmApp::Options{false});
        // An empty check means showing the root view runs nothing.
        root().setLaunchCheck({});  // no welcome sheet over these journeys
        model().settings().setScanRoots({m_tree.path()});
        window().show();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // The app, its windows and any survey go before the fixture's tree is removed.
    void TearDown() override { m_app.reset(); }

    AppModel& model() { return m_app->model(); }
    MainWindow& window() { return m_app->mainWindow(); }
    RootView& root() { return *window().rootView(); }
    Sidebar& sidebar() { return *root().sidebar(); }

    // The screen whose view the detail column shows, built or not.
    std::optional<Screen> shownScreen() {
        QWidget* content = root().detailContent();
        if (content == nullptr) return std::nullopt;
        return tolm::model::screenFromRawValue(content->property("screen").toString().toStdString());
    }

    // Shortcuts default to Ctrl; F1 is pressed with Qt::NoModifier.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(&window(), Qt::Key(key), modifiers);
    }

    tolm::test::TempTree m_tree;
    std::unique_ptr<TolmApp> m_app;
};

// Grabs the whole widget for each pixel read. This is slow, but it reads what was last painted,
// palette changes included.
QColor pixel(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

// Grabs of the windows side by side on a neutral backdrop, saved like the
// other screenshots.
QString saveSideBySide(const QList<QWidget*>& windows, const QString& name) {
    QApplication::processEvents();
    QList<QPixmap> grabs;
    QSize total(16, 0);
    for (QWidget* window : windows) {
        grabs << window->grab();
        total.rwidth() += grabs.back().width() + 16;
        total.setHeight(std::max(total.height(), grabs.back().height() + 32));
    }
    QImage sheet(total, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter painter(&sheet);
    int x = 16;
    for (const QPixmap& grab : grabs) {
        painter.drawPixmap(x, 16, grab);
        x += grab.width() + 16;
    }
    painter.end();
    // The file goes in a screenshots folder beside the test binary, which mkpath creates if
    // missing.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // A failed save returns an empty string, which the tests check for.
    return sheet.save(path) ? path : QString();
}

}  // namespace

// The app opens on the survey screen, whose title is "Overview".
TEST_F(ShellJourney, ClickingAnEntryShowsItsScreenAndTheTitleFollows) {
    EXPECT_EQ(root().topBar()->title(), "Overview");
    EXPECT_EQ(shownScreen(), Screen::survey);
    // Each click writes the model's selection, swaps the view, sets the top bar's title and marks
    // the entry selected.
    for (Screen s : {Screen::privacy, Screen::duplicates, Screen::tools, Screen::settings}) {
        QTest::mouseClick(sidebar().item(s), Qt::LeftButton);
        EXPECT_EQ(model().selection(), s);
        EXPECT_EQ(shownScreen(), s);
        EXPECT_EQ(root().topBar()->title(), QString::fromUtf8(tolm::model::title(s).data()));
        EXPECT_TRUE(sidebar().item(s)->isSelected());
    }
}

// kScreenRows holds each screen's raw name, title and whether it narrows the sidebar. Selecting
// through the model must give the view, the collapsed state and the title that the row names.
TEST_F(ShellJourney, EveryRegisteredScreenShowsItsViewAndNarrowsAsItsRowSays) {
    for (const tolm::model::ScreenRow& row : tolm::model::kScreenRows) {
        model().setSelection(row.screen);
        EXPECT_EQ(shownScreen(), row.screen) << row.raw;
        EXPECT_EQ(root().collapsed(), row.narrowsSidebar) << row.raw;
        EXPECT_EQ(root().topBar()->title(), QString::fromUtf8(row.title.data(), qsizetype(row.title.size())));
    }
}

// Survey is already shown, so clicking it must emit no selectionChanged and keep the same view
// widget.
TEST_F(ShellJourney, ClickingTheShownEntryWritesNothing) {
    QSignalSpy changes(&model(), &AppModel::selectionChanged);
    QWidget* before = root().detailContent();
    QTest::mouseClick(sidebar().item(Screen::survey), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(root().detailContent(), before);
}

// Apps, then tune, then apps again gives a new view. The first one is only gone later, so its
// QPointer is polled until null.
TEST_F(ShellJourney, ReturningToAScreenBuildsItsViewAfresh) {
    QTest::mouseClick(sidebar().item(Screen::apps), Qt::LeftButton);
    QPointer<QWidget> first = root().detailContent();
    QTest::mouseClick(sidebar().item(Screen::tune), Qt::LeftButton);
    QTest::mouseClick(sidebar().item(Screen::apps), Qt::LeftButton);
    EXPECT_NE(root().detailContent(), first.data());
    QTRY_VERIFY(first.isNull());  // the old view is discarded
}

// Ctrl+3 shows Privacy, Ctrl+9 Health and Ctrl+1 Survey.
TEST_F(ShellJourney, GoShortcutsShowTheirScreens) {
    press(Qt::Key_3);
    EXPECT_EQ(model().selection(), Screen::privacy);
    EXPECT_EQ(root().topBar()->title(), "Privacy");
    press(Qt::Key_9);
    EXPECT_EQ(model().selection(), Screen::health);
    EXPECT_EQ(shownScreen(), Screen::health);
    press(Qt::Key_1);
    EXPECT_EQ(model().selection(), Screen::survey);

    QSignalSpy changes(&model(), &AppModel::selectionChanged);
    // A shortcut for the screen already shown writes nothing, just like clicking its entry.
    press(Qt::Key_1);  // already shown: nothing written
    EXPECT_EQ(changes.count(), 0);
}

// Ctrl+4 shows Tune; Ctrl+R then starts a survey and leaves the screen as it was.
TEST_F(ShellJourney, RunSurveyStartsASurveyWithoutChangingScreen) {
    press(Qt::Key_4);
    ASSERT_EQ(model().selection(), Screen::tune);
    press(Qt::Key_R);
    EXPECT_EQ(model().scanPhase(), AppModel::ScanPhase::scanning);
    EXPECT_EQ(model().selection(), Screen::tune);
    EXPECT_EQ(shownScreen(), Screen::tune);
    // The test waits up to 30 s for the survey to finish, so it does not run on into teardown.
    QTRY_COMPARE_WITH_TIMEOUT(model().scanPhase(), AppModel::ScanPhase::finished, 30000);
}

// The collapsed flag changes at once, but the width only reaches its value later, hence QTRY on
// the width.
TEST_F(ShellJourney, LensAndReclaimNarrowTheSidebarOtherScreensWidenIt) {
    QTest::mouseClick(sidebar().item(Screen::lens), Qt::LeftButton);
    EXPECT_TRUE(root().collapsed());
    QTRY_COMPARE(sidebar().width(), Sidebar::kCollapsedWidth);

    // Going from one narrowing screen to another keeps the sidebar narrow.
    QTest::mouseClick(sidebar().item(Screen::reclaim), Qt::LeftButton);  // stays narrow
    EXPECT_TRUE(root().collapsed());

    QTest::mouseClick(sidebar().item(Screen::survey), Qt::LeftButton);
    EXPECT_FALSE(root().collapsed());
    QTRY_COMPARE(sidebar().width(), Sidebar::kExpandedWidth);

    // Widened by hand on Lens, narrowed again by the next change.
    press(Qt::Key_8);
    QTRY_COMPARE(sidebar().width(), Sidebar::kCollapsedWidth);
    QTest::mouseClick(sidebar().collapseButton(), Qt::LeftButton);
    QTRY_COMPARE(sidebar().width(), Sidebar::kExpandedWidth);
    press(Qt::Key_2);
    EXPECT_EQ(model().selection(), Screen::reclaim);
    QTRY_COMPARE(sidebar().width(), Sidebar::kCollapsedWidth);
}

// The selection is Lens before this RootView exists. A view built on a narrowing screen still
// starts wide, because narrowing follows a change of screen.
TEST_F(ShellJourney, AWindowOpeningOnLensStartsWide) {
    model().setSelection(Screen::lens);
    tolm::ui::SystemColorScheme scheme;
    RootView another(model(), scheme);
    EXPECT_FALSE(another.collapsed());
    EXPECT_EQ(another.topBar()->title(), "Lens");
}

// Each click flips the audience and emits one audienceChanged, giving two in all. Setting the
// audience in the model moves the switch.
TEST_F(ShellJourney, DeveloperSwitchSetsTheAudience) {
    tolm::ui::ToggleSwitch* toggle = root().topBar()->developerSwitch();
    QSignalSpy changes(&model().settings(), &tolm::model::AppSettings::audienceChanged);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(model().settings().audience(), AppSettings::Audience::developer);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(model().settings().audience(), AppSettings::Audience::normal);
    EXPECT_EQ(changes.count(), 2);
    model().settings().setAudience(AppSettings::Audience::developer);
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(ShellJourney, AppearanceSwitchRepaintsTheWindowInTheLightPalette) {
    // One point sits near the sidebar's bottom-left corner, the other 3 pixels into the middle of
    // the top bar. Their colours are compared exactly before and after the switch.
    const QPoint inSidebar(4, window().height() - 4);
    const QPoint inTopBar(root().topBar()->mapTo(&window(), QPoint(root().topBar()->width() / 2, 3)));
    EXPECT_TRUE(tolm::ui::themeOf(&root()).isDark);
    EXPECT_EQ(pixel(window(), inSidebar), QColor(22, 21, 31));
    EXPECT_EQ(pixel(window(), inTopBar), tolm::ui::TolmTheme::dark().ground);

    model().settings().setAppearance(AppSettings::Appearance::light);
    EXPECT_FALSE(tolm::ui::themeOf(&root()).isDark);
    EXPECT_EQ(pixel(window(), inSidebar), QColor(237, 235, 243));
    EXPECT_EQ(pixel(window(), inTopBar), tolm::ui::TolmTheme::light().ground);
    EXPECT_EQ(window().palette().color(QPalette::Window), tolm::ui::TolmTheme::light().ground);

    // "system" follows the desktop, and follows it when it changes.
    m_app->systemScheme().setOverride(tolm::ui::TolmTheme::Scheme::dark);
    model().settings().setAppearance(AppSettings::Appearance::system);
    EXPECT_TRUE(tolm::ui::themeOf(&root()).isDark);
    // Under "system", a change of desktop scheme alone repaints the window.
    m_app->systemScheme().setOverride(tolm::ui::TolmTheme::Scheme::light);
    EXPECT_FALSE(tolm::ui::themeOf(&root()).isDark);
    EXPECT_EQ(pixel(window(), inSidebar), QColor(237, 235, 243));
    // A forced appearance ignores the desktop.
    model().settings().setAppearance(AppSettings::Appearance::dark);
    EXPECT_TRUE(tolm::ui::themeOf(&root()).isDark);
    // Clears the override before the app is torn down.
    m_app->systemScheme().setOverride(std::nullopt);
}

TEST_F(ShellJourney, SecondaryWindowsOpenOnceEach) {
    // F1 opens Help and Ctrl+Comma opens Settings. Opening either again returns the same window.
    press(Qt::Key_F1, Qt::NoModifier);
    QWidget* help = m_app->windows().window(AppWindows::Id::help);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), "Tolm Help");
    EXPECT_EQ(m_app->windows().open(AppWindows::Id::help), help);

    press(Qt::Key_Comma);
    QWidget* settings = m_app->windows().window(AppWindows::Id::settings);
    ASSERT_NE(settings, nullptr);
    // Settings opens at the form's preferred width.
    EXPECT_EQ(settings->width(), SettingsView::kPreferredWidth);

    QWidget* about = m_app->windows().open(AppWindows::Id::about);
    EXPECT_EQ(m_app->windows().open(AppWindows::Id::about), about);
    EXPECT_EQ(about->windowTitle(), "About Tolm");
    // This counts visible top-level windows titled "About Tolm" to check that a second open made
    // no second window.
    int abouts = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == "About Tolm" && w->isVisible()) ++abouts;
    }
    EXPECT_EQ(abouts, 1);
}

TEST_F(ShellJourney, SecondaryWindowsWearTheMainWindowsPaletteAndFollowIt) {
    using Scheme = tolm::ui::TolmTheme::Scheme;
    // The desktop is light; the main window is dark by its own setting.
    m_app->systemScheme().setOverride(Scheme::light);
    model().settings().setAppearance(AppSettings::Appearance::dark);
    window().resize(1180, 760);
    press(Qt::Key_F1, Qt::NoModifier);
    press(Qt::Key_Comma);
    m_app->windows().open(AppWindows::Id::about);
    const QList<QWidget*> windows{m_app->windows().window(AppWindows::Id::about),
                                  m_app->windows().window(AppWindows::Id::help),
                                  m_app->windows().window(AppWindows::Id::settings)};
    for (QWidget* w : windows) ASSERT_NE(w, nullptr);

    // What the user sees at a window's bottom-left corner: page ground, or
    // Help's topic list.
    auto expectPalette = [&](bool dark, const char* step) {
        for (QWidget* w : windows) {
            const std::string what = w->windowTitle().toStdString() + " " + step;
            EXPECT_EQ(tolm::ui::themeOf(w).isDark, dark) << what;
            EXPECT_EQ(w->palette().color(QPalette::Window),
                      dark ? tolm::ui::TolmTheme::dark().ground : tolm::ui::TolmTheme::light().ground)
                << what;
            // The pixel 3 pixels in from the bottom-left corner must be dark (lightness under 80)
            // or light (over 180). The thresholds leave room between the two.
            const int lightness = pixel(*w, QPoint(3, w->height() - 3)).lightness();
            if (dark) {
                EXPECT_LT(lightness, 80) << what;
            } else {
                EXPECT_GT(lightness, 180) << what;
            }
        }
    };
    expectPalette(true, "dark main window");
    EXPECT_FALSE(saveSideBySide({&window(), windows[0], windows[1], windows[2]}, "windows-beside-dark").isEmpty());

    model().settings().setAppearance(AppSettings::Appearance::light);
    expectPalette(false, "light main window");
    EXPECT_FALSE(saveSideBySide({&window(), windows[0], windows[1], windows[2]}, "windows-beside-light").isEmpty());

    // Following the desktop, they follow it with the main window.
    model().settings().setAppearance(AppSettings::Appearance::system);
    expectPalette(false, "system, light desktop");
    m_app->systemScheme().setOverride(Scheme::dark);
    expectPalette(true, "system, dark desktop");
    m_app->systemScheme().setOverride(std::nullopt);
}

namespace {

// Builds the text used in failure messages: class name, "#objectName" if it has one, and a
// button's text. A null widget gives "(none)".
QString describe(const QWidget* w) {
    if (w == nullptr) return QStringLiteral("(none)");
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) text += QLatin1Char('#') + w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text += QLatin1Char(' ') + button->text();
    return text;
}

}  // namespace

// Tab walks the sidebar's header and entries top to bottom, then the top bar,
// then the screen, and round again; Shift+Tab walks back.
TEST_F(ShellJourney, TabWalksTheSidebarThenTheTopBarThenTheScreen) {
    // This runs on three screens, since the screen's own stops differ from one to the next.
    for (const Screen screen : {Screen::survey, Screen::settings, Screen::tools}) {
        model().setSelection(screen);
        QApplication::processEvents();
        sidebar().collapseButton()->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> cycle{QApplication::focusWidget()};
        QStringList seen{describe(cycle.back())};
        // Tabs from the collapse button until focus comes back to it, giving up after 200 steps.
        for (int step = 0; step < 200; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == cycle.front()) break;
            cycle.push_back(QApplication::focusWidget());
            seen << describe(cycle.back());
        }
        const std::string where =
            std::string(tolm::model::rawValue(screen)) + ": " + seen.join(QStringLiteral(" → ")).toStdString();
        // If focus never came back, the message lists every stop seen.
        ASSERT_EQ(QApplication::focusWidget(), cycle.front()) << where;

        std::vector<QWidget*> expected{sidebar().collapseButton()};
        for (QWidget* row : sidebar().rows()) {
            if (dynamic_cast<SidebarItem*>(row) != nullptr) expected.push_back(row);
        }
        // The expected head of the cycle is the collapse button, then one SidebarItem per screen
        // in row order, then the developer switch.
        ASSERT_EQ(expected.size(), 1 + tolm::model::kAllScreens.size());
        expected.push_back(root().topBar()->developerSwitch());
        // The cycle must be longer than that head, and every stop after it must lie inside the
        // shown screen.
        ASSERT_GT(cycle.size(), expected.size()) << where;  // and something of the screen
        EXPECT_EQ(std::vector<QWidget*>(cycle.begin(), cycle.begin() + qsizetype(expected.size())), expected) << where;
        for (size_t i = expected.size(); i < cycle.size(); ++i) {
            EXPECT_TRUE(root().detailContent()->isAncestorOf(cycle[i])) << describe(cycle[i]).toStdString();
        }

        // Back from the first stop to the screen's last one, and on backwards.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), cycle.back()) << where;
    }
}

TEST_F(ShellJourney, TheKeyboardChoosesASidebarEntry) {
    SidebarItem* clutter = sidebar().item(Screen::clutter);
    SidebarItem* apps = sidebar().item(Screen::apps);
    sidebar().item(Screen::survey)->setFocus(Qt::TabFocusReason);
    // Tabs from the Survey entry down to Clutter. The ASSERT inside stops the loop if Tab ever
    // leaves focus in place.
    while (QApplication::focusWidget() != clutter) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), before);
    }
    EXPECT_TRUE(clutter->showsFocusRing());
    // Return selects the focused entry without moving the keyboard focus away from it.
    QTest::keyClick(clutter, Qt::Key_Return);
    EXPECT_EQ(model().selection(), Screen::clutter);
    EXPECT_EQ(shownScreen(), Screen::clutter);
    EXPECT_EQ(QApplication::focusWidget(), clutter);  // the keyboard stays where it was

    // Shift+Tab from Clutter lands on Apps, the entry just before it, and Space selects it too.
    QTest::keyClick(clutter, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), apps);
    QTest::keyClick(apps, Qt::Key_Space);
    EXPECT_EQ(model().selection(), Screen::apps);

    // A click focuses nothing that shows a ring.
    QTest::mouseClick(sidebar().item(Screen::lens), Qt::LeftButton);
    EXPECT_FALSE(sidebar().item(Screen::lens)->showsFocusRing());
    // The collapse button keeps the focus a click gives it (or the window
    // gave it), but not its ring.
    for (int click = 0; click < 2; ++click) {
        QAbstractButton* collapse = sidebar().collapseButton();
        collapse->clearFocus();
        collapse->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tolm::ui::showsKeyboardFocus(collapse));
        QTest::mouseClick(collapse, Qt::LeftButton);
        EXPECT_FALSE(tolm::ui::showsKeyboardFocus(collapse)) << click;
    }

    // For people to look at: the ring on an entry and on the selected one.
    window().resize(1180, 760);
    model().setSelection(Screen::survey);
    for (const auto appearance : {AppSettings::Appearance::dark, AppSettings::Appearance::light}) {
        model().settings().setAppearance(appearance);
        sidebar().item(Screen::privacy)->setFocus(Qt::TabFocusReason);
        const QString name =
            appearance == AppSettings::Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        ASSERT_FALSE(tolm::test::saveScreenshot(&sidebar(), QStringLiteral("sidebar-focus-") + name).isEmpty());
        sidebar().item(Screen::survey)->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(
            tolm::test::saveScreenshot(&sidebar(), QStringLiteral("sidebar-focus-selected-") + name).isEmpty());
        sidebar().collapseButton()->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(
            tolm::test::saveScreenshot(&sidebar(), QStringLiteral("sidebar-focus-collapse-") + name).isEmpty());
        root().topBar()->developerSwitch()->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(tolm::test::saveScreenshot(root().topBar(), QStringLiteral("topbar-focus-") + name).isEmpty());
    }
}

// Mouse navigation leaves no ring: a control of one screen took the focus
// with a click, then a click leads to another screen. Qt hands the focus of a
// view that hides to the next Tab stop, as if Tab had been pressed; the
// sidebar's collapse button, the first stop, would show a ring the keyboard
// never asked for.
TEST_F(ShellJourney, MouseNavigationLeavesNoFocusRing) {
    // Fails if the focused widget shows a keyboard ring, and also checks the collapse button on
    // its own, since that is where Qt would move the focus.
    const auto expectNoRing = [&](const std::string& where) {
        QWidget* focused = QApplication::focusWidget();
        EXPECT_FALSE(focused != nullptr && tolm::ui::showsKeyboardFocus(focused))
            << where << ": " << describe(focused).toStdString();
        EXPECT_FALSE(tolm::ui::showsKeyboardFocus(sidebar().collapseButton())) << where;
    };
    const auto activate = [&] {
        window().activateWindow();
        return QTest::qWaitForWindowActive(&window());
    };

    // The Overview's "Reclaim junk" pill, clicked, takes the focus and leads
    // to Reclaim.
    auto* overview = qobject_cast<tolm::screens::SurveyView*>(root().detailContent());
    ASSERT_NE(overview, nullptr);
    QAbstractButton* pill = overview->featurePills().front();
    ASSERT_TRUE(activate());
    QTest::mouseClick(pill, Qt::LeftButton);
    ASSERT_EQ(model().selection(), Screen::reclaim);
    expectNoRing("the Overview's pill");

    // On every screen a control the pointer focused, then the sidebar.
    const auto& screens = tolm::model::kAllScreens;
    // Each screen leads to the next in sidebar order, and the last wraps round to the first.
    for (size_t i = 0; i < screens.size(); ++i) {
        const Screen screen = screens[i];
        const Screen next = screens[(i + 1) % screens.size()];
        QTest::mouseClick(sidebar().item(screen), Qt::LeftButton);
        ASSERT_EQ(shownScreen(), screen);
        QWidget* control = nullptr;
        // The first visible, enabled widget that takes focus on a click stands in for a clicked
        // control. A screen with none is still checked.
        for (QWidget* widget : root().detailContent()->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus)) {
                control = widget;
                break;
            }
        }
        const std::string where = std::string(tolm::model::rawValue(screen)) + " " + describe(control).toStdString();
        ASSERT_TRUE(activate()) << where;
        if (control != nullptr) {
            control->setFocus(Qt::MouseFocusReason);  // as a click gives it
            ASSERT_EQ(QApplication::focusWidget(), control) << where;
        }
        QTest::mouseClick(sidebar().item(next), Qt::LeftButton);
        ASSERT_EQ(shownScreen(), next) << where;
        expectNoRing(where);
    }
}

// Every Tab stop of the finished Overview shows a ring that reads: reached
// with the Tab key, the control differs from itself without the focus by at
// least the contrast asked of a control's outline (3:1), along at least half
// its width. In the dark palette, the one the window opens with.
TEST_F(ShellJourney, EveryOverviewTabStopShowsARingThatReads) {
    // The Trash under this XDG_DATA_HOME holds a 100,000-byte file with an info folder beside it,
    // so the Overview's Trash row shows an "Empty" button.
    tolm::test::TempTree data;  // a Trash with something in it: the row offers "Empty"
    data.file("Trash/files/old.bin", 100'000);
    data.dir("Trash/info");
    tolm::test::EnvOverride dataHome("XDG_DATA_HOME", data.path());
    model().settings().setAppearance(AppSettings::Appearance::dark);
    window().resize(1180, 900);
    model().startScan();
    // The survey of the fixture's tree must finish, up to 60 s, before the reclaimables are set by
    // hand.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().scanPhase() == AppModel::ScanPhase::finished; }, 60'000));
    // One regenerable item for folder "a" is enough for the Overview to show its review pill.
    tolm::engine::Reclaimable item;
    item.id = item.path = m_tree.path("a");
    item.size = 4096;
    item.categoryID = "node_modules";
    item.safety = tolm::engine::ReclaimSafety::regenerates;
    AppModelTestAccess::setReclaimables(model(), {item});
    // Returns the first visible button with the text "Empty" in the shown screen, or null.
    const auto emptyButton = [&]() -> QAbstractButton* {
        for (auto* button : root().detailContent()->findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("Empty") && button->isVisible()) return button;
        }
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return emptyButton() != nullptr; }, 60'000));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));

    // Every Tab stop's ring, in the palette shown now.
    QStringList seen;
    // Starts at the developer switch, the last stop before the screen, and tabs through the
    // screen's stops until focus leaves it, at most 50 steps. Each stop is grabbed with and
    // without focus. Pixels whose two colours reach kOutlineContrast are counted, and the count
    // must be at least half the width: a 91-pixel stop needs 45.
    const auto checkEveryStop = [&](const char* palette) {
        root().topBar()->developerSwitch()->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 50; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            if (stop == nullptr || !root().detailContent()->isAncestorOf(stop)) break;
            seen << describe(stop);
            QApplication::processEvents();
            ASSERT_TRUE(tolm::ui::showsKeyboardFocus(stop)) << palette << describe(stop).toStdString();
            const QImage with = stop->grab().toImage();
            stop->clearFocus();
            QApplication::processEvents();
            const QImage without = stop->grab().toImage();
            // Focus is given back with the Tab reason so the next Tab goes on from this stop.
            stop->setFocus(Qt::TabFocusReason);
            int reads = 0;
            for (int y = 0; y < with.height(); ++y) {
                for (int x = 0; x < with.width(); ++x) {
                    if (tolm::ui::contrastRatio(with.pixelColor(x, y), without.pixelColor(x, y)) >=
                        tolm::ui::kOutlineContrast)
                        ++reads;
                }
            }
            EXPECT_GE(reads, stop->width() / 2) << palette << describe(stop).toStdString();
        }
    };
    checkEveryStop("dark ");
    // describe gives class, "#object name" and text, so these strings name the Trash row's Empty
    // button and the review pill, whose text has two spaces before the arrow.
    EXPECT_TRUE(seen.contains(QStringLiteral("QAbstractButton Empty"))) << seen.join(", ").toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("QAbstractButton#reviewPill Review  \u2192")))
        << seen.join(", ").toStdString();

    // For people to look at: the ring on the Trash row's button.
    for (const auto appearance : {AppSettings::Appearance::dark, AppSettings::Appearance::light}) {
        model().settings().setAppearance(appearance);
        QAbstractButton* empty = emptyButton();
        ASSERT_NE(empty, nullptr);
        empty->setFocus(Qt::TabFocusReason);
        const QString name =
            appearance == AppSettings::Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        ASSERT_FALSE(
            tolm::test::saveScreenshot(empty->parentWidget(), QStringLiteral("trash-row-focus-") + name).isEmpty());
    }
    // The light palette was last shown: its rings read too.
    checkEveryStop("light ");
}

TEST_F(ShellJourney, MainWindowKeepsItsMinimumSize) {
    EXPECT_EQ(window().windowTitle(), "Tolm");
    // A resize below the minimum is clamped to at least 960 x 620.
    window().resize(400, 300);
    EXPECT_GE(window().width(), 960);
    EXPECT_GE(window().height(), 620);
}

// The check receives the root view being shown. Each hide and show runs it once more, and the
// counts are polled because the run comes after show returns.
TEST_F(ShellJourney, LaunchCheckRunsEachTimeTheRootViewIsShown) {
    int runs = 0;
    root().setLaunchCheck([&](RootView& shown) {
        EXPECT_EQ(&shown, &root());
        ++runs;
    });
    window().hide();
    window().show();
    QTRY_COMPARE(runs, 1);
    window().hide();
    window().show();
    QTRY_COMPARE(runs, 2);
}

// With a tray, the last window closing does not quit. close() returns false because the window
// only hides, and bringToFront shows it again.
TEST(ShellWindows, WithATrayClosingHidesAndOpenTolmBringsItBack) {
    TolmApp app(TolmApp::Options{true});
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    app.mainWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.mainWindow()));
    EXPECT_FALSE(app.mainWindow().close());
    EXPECT_FALSE(app.mainWindow().isVisible());
    app.bringToFront();
    EXPECT_TRUE(app.mainWindow().isVisible());
}

TEST(ShellWindows, WithoutATrayClosingTheLastWindowQuits) {
    TolmApp app(TolmApp::Options{false});
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
    // Without a tray the main window is not set to hide on close, so closing it ends the app.
    EXPECT_FALSE(app.mainWindow().hidesOnClose());
}

// Saves the main window in both palettes under the build folder, to be looked at.
TEST_F(ShellJourney, ScreenshotsInBothPalettes) {
    window().resize(1180, 760);
    model().settings().setAppearance(AppSettings::Appearance::dark);
    // The pointer rests on Clutter so the screenshots show its hover state.
    QTest::mouseMove(sidebar().item(Screen::clutter));
    QApplication::processEvents();
    ASSERT_FALSE(tolm::test::saveScreenshot(&window(), QStringLiteral("main-window-dark")).isEmpty());
    model().settings().setAppearance(AppSettings::Appearance::light);
    ASSERT_FALSE(tolm::test::saveScreenshot(&window(), QStringLiteral("main-window-light")).isEmpty());
    // Ctrl+8 shows Lens. The narrow screenshot waits until the sidebar has reached its collapsed
    // width.
    press(Qt::Key_8);
    QTRY_COMPARE(sidebar().width(), Sidebar::kCollapsedWidth);
    ASSERT_FALSE(tolm::test::saveScreenshot(&window(), QStringLiteral("main-window-narrow")).isEmpty());
}
