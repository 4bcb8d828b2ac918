/*
 * Tests LaunchFlow, which runs once the main window is shown. When the stored tolm.didOnboard flag
 * is unset, launchCheck shows the welcome pages as a window-modal sheet. Once the flag is set, it
 * calls the probe hook and shows a FullDiskAccessView sheet if access is refused. Hooks inject the
 * probe, the survey start and a RecordingRevealer, so no real folder is opened and no real survey
 * runs. Finishing or skipping the pages stores the flag and then probes; Escape stores nothing.
 * While it is shown, the access sheet polls every 1500 ms; access appearing or Continue starts the
 * survey, and Escape closes the sheet without one.
 */
#include <QDialog>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include "app/FullDiskAccessProbe.h"
#include "app/FullDiskAccessView.h"
#include "app/LaunchFlow.h"
#include "app/MainWindow.h"
#include "app/OnboardingFlag.h"
#include "app/TolmApp.h"
#include "app/WelcomeView.h"
#include "model/AppModel.h"
#include "support/BackgroundIdle.h"
#include "support/RecordingRevealer.h"
#include "support/Screenshot.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/PlainButton.h"

using tolm::app::AccessCheck;
using tolm::app::FullDiskAccessView;
using tolm::app::LaunchFlow;

namespace {

// The probe's answer when `folder` refuses us (access when empty).
AccessCheck refusedBy(const std::string& folder) { return AccessCheck{folder.empty(), folder}; }

// The folder the fixture's probe names as refused by default.
std::string homeConfig() { return tolm::app::probeHomeFolder() + "/.config"; }

// A main window with the launch flow over an injected probe and survey.
class LaunchFlowJourney : public ::testing::Test {
protected:
    void SetUp() override {
        // Removing the stored flag makes each test start as a first launch; tests that need a
        // later launch call storeDidOnboard.
        QSettings(QStringLiteral("Tolm"), QStringLiteral("Tolm")).remove(QStringLiteral("tolm.didOnboard"));
        // Turned on for every test and reset in TearDown, so the override does not leak into other
        // suites.
        tolm::ui::setReduceMotionOverride(true);
        window.resize(960, 620);
        tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::dark());
        window.show();
        // The probe hook counts its calls and refuses with blocked unless access is set; the
        // survey hook counts starts; desktop records every open and reveal request.
        flow = new LaunchFlow(&window, LaunchFlow::Hooks{[this] {
                                                             ++probes;
                                                             return refusedBy(access ? std::string() : blocked);
                                                         },
                                                         [this] { ++surveys; }, &desktop});
    }
    // Clears the override so later tests see the real setting.
    void TearDown() override { tolm::ui::setReduceMotionOverride(std::nullopt); }

    void finishWelcomeWithGetStarted() {
        tolm::app::WelcomeView* view = flow->welcomeView();
        ASSERT_NE(view, nullptr);
        while (!view->onLastPage()) QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
        QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
    }

    // Flipping access between calls changes what the next probe or poll tick reports.
    bool access = false;
    std::string blocked = homeConfig();
    int probes = 0;
    int surveys = 0;
    // Declared before window, so it outlives the flow, which window owns and which is given a
    // pointer to it.
    tolm::test::RecordingRevealer desktop;
    QWidget window;
    // Owned by window through its parent, so the fixture never deletes it.
    LaunchFlow* flow = nullptr;
};

// Sheets are null until the flow creates them, so a null sheet counts as not on screen.
bool sheetOnScreen(QDialog* sheet) { return sheet != nullptr && sheet->isVisible(); }

}  // namespace

TEST_F(LaunchFlowJourney, FirstLaunchShowsTheWelcomePages) {
    flow->launchCheck();
    EXPECT_TRUE(flow->showWelcome());
    ASSERT_TRUE(sheetOnScreen(flow->welcomeSheet()));
    EXPECT_EQ(flow->welcomeSheet()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(flow->welcomeSheet()->parentWidget(), &window);
    EXPECT_FALSE(flow->showOnboarding());
    // The probe waits until the pages are done; nothing is asked on the first showing.
    EXPECT_EQ(probes, 0);
    EXPECT_FALSE(tolm::app::didOnboard());
}

TEST_F(LaunchFlowJourney, GetStartedStoresTheFlagAndAsksForAccess) {
    flow->launchCheck();
    finishWelcomeWithGetStarted();
    EXPECT_TRUE(tolm::app::didOnboard());
    // The flag is stored under the "Tolm"/"Tolm" settings, the same place SetUp clears it from.
    EXPECT_TRUE(QSettings(QStringLiteral("Tolm"), QStringLiteral("Tolm")).value("tolm.didOnboard").toBool());
    EXPECT_FALSE(flow->showWelcome());
    EXPECT_FALSE(sheetOnScreen(flow->welcomeSheet()));
    // The probe still refuses (access is false), so ending the pages leads straight to the access
    // sheet, with no survey yet.
    EXPECT_TRUE(flow->showOnboarding());
    EXPECT_TRUE(sheetOnScreen(flow->accessSheet()));
    EXPECT_EQ(surveys, 0);
}

TEST_F(LaunchFlowJourney, SkipStoresTheFlag) {
    flow->launchCheck();
    QTest::mouseClick(flow->welcomeView()->skipButton(), Qt::LeftButton);
    EXPECT_TRUE(tolm::app::didOnboard());
    EXPECT_FALSE(flow->showWelcome());
}

TEST_F(LaunchFlowJourney, ClosingTheWelcomeSheetStoresNothing) {
    flow->launchCheck();
    // Escape closes the sheet without Get Started or Skip, so no flag is stored and the next
    // launchCheck shows the pages again.
    QTest::keyClick(flow->welcomeSheet(), Qt::Key_Escape);
    EXPECT_FALSE(flow->showWelcome());
    EXPECT_FALSE(sheetOnScreen(flow->welcomeSheet()));
    EXPECT_FALSE(tolm::app::didOnboard());
    EXPECT_FALSE(flow->showOnboarding());
    EXPECT_EQ(surveys, 0);
    // The next window to open shows the pages again.
    flow->launchCheck();
    EXPECT_TRUE(sheetOnScreen(flow->welcomeSheet()));
}

TEST_F(LaunchFlowJourney, FirstLaunchWithAccessEndsQuietly) {
    access = true;
    flow->launchCheck();
    // With access granted, skipping ends onboarding quietly: no sheet is made and no survey is
    // started.
    QTest::mouseClick(flow->welcomeView()->skipButton(), Qt::LeftButton);
    EXPECT_FALSE(flow->showOnboarding());
    EXPECT_EQ(flow->accessSheet(), nullptr);
    EXPECT_EQ(surveys, 0);
}

TEST_F(LaunchFlowJourney, ContinueWithoutAccessStartsASurvey) {
    // A stored flag makes launchCheck probe at once, with no welcome sheet.
    tolm::app::storeDidOnboard();
    flow->launchCheck();
    EXPECT_EQ(probes, 1);
    ASSERT_TRUE(sheetOnScreen(flow->accessSheet()));
    EXPECT_EQ(flow->welcomeSheet(), nullptr);
    FullDiskAccessView* view = flow->accessView();
    EXPECT_TRUE(view->polling());
    EXPECT_EQ(view->pollTimer().interval(), 1500);

    // Continue reports onward and starts the survey without probing again, so probes stays at 1.
    QTest::mouseClick(view->continueButton(), Qt::LeftButton);
    EXPECT_EQ(surveys, 1);
    EXPECT_EQ(probes, 1);  // continuing makes no probe
    EXPECT_FALSE(flow->showOnboarding());
    EXPECT_FALSE(sheetOnScreen(flow->accessSheet()));
}

TEST_F(LaunchFlowJourney, AccessAppearingClosesTheSheetWithinOnePoll) {
    tolm::app::storeDidOnboard();
    flow->launchCheck();
    ASSERT_TRUE(sheetOnScreen(flow->accessSheet()));
    access = true;
    // One poll interval plus slack for a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !flow->showOnboarding(); }, 1500 + 1000));
    EXPECT_FALSE(sheetOnScreen(flow->accessSheet()));
    EXPECT_EQ(surveys, 1);
    EXPECT_EQ(probes, 2);  // the launch check and the one tick that found access
}

// A later launch that already has access makes no sheets and no view, so no poll exists that could
// start a survey afterwards; waiting for background idle gives any stray start its chance.
TEST_F(LaunchFlowJourney, LaterLaunchWithAccessShowsNothingAndStartsNothing) {
    tolm::app::storeDidOnboard();
    access = true;
    flow->launchCheck();
    EXPECT_FALSE(flow->showWelcome());
    EXPECT_FALSE(flow->showOnboarding());
    EXPECT_EQ(flow->welcomeSheet(), nullptr);
    EXPECT_EQ(flow->accessSheet(), nullptr);
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_EQ(surveys, 0);
    EXPECT_EQ(flow->accessView(), nullptr) << "no access poll that could start one later";
}

TEST_F(LaunchFlowJourney, ClosingTheAccessSheetStartsNoSurveyAndStopsThePoll) {
    tolm::app::storeDidOnboard();
    flow->launchCheck();
    FullDiskAccessView* view = flow->accessView();
    // Escape closes the sheet, which stops the poll and starts no survey.
    QTest::keyClick(flow->accessSheet(), Qt::Key_Escape);
    EXPECT_FALSE(flow->showOnboarding());
    EXPECT_FALSE(view->polling());
    EXPECT_EQ(surveys, 0);
}

TEST_F(LaunchFlowJourney, ShowingTheWindowAgainKeepsOneSheet) {
    tolm::app::storeDidOnboard();
    flow->launchCheck();
    QDialog* first = flow->accessSheet();
    // A second launchCheck while the sheet is up reuses it instead of stacking a second dialog.
    flow->launchCheck();
    EXPECT_EQ(flow->accessSheet(), first);
    EXPECT_EQ(window.findChildren<QDialog*>().size(), 1);
}

TEST_F(LaunchFlowJourney, TheSheetNamesTheRefusingFolderAndOpensIt) {
    tolm::app::storeDidOnboard();
    flow->launchCheck();
    FullDiskAccessView* view = flow->accessView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->blockedFolder(), homeConfig());
    // The home prefix of the refused folder is shown as "~".
    EXPECT_TRUE(view->instructions().startsWith("It can't read the folder ~/.config,\n"))
        << view->instructions().toStdString();
    QTest::mouseClick(view->openButton(), Qt::LeftButton);
    // Each click opens the folder again; the view keeps polling and onboarding goes on.
    QTest::mouseClick(view->openButton(), Qt::LeftButton);
    // The folder itself, never its parent and never a reveal in it.
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{homeConfig(), homeConfig()}));
    EXPECT_TRUE(desktop.revealed.empty());
    EXPECT_TRUE(view->polling());
    EXPECT_TRUE(flow->showOnboarding());

    // Once that folder reads, the next one that refuses is named and opened.
    blocked = tolm::app::probeHomeFolder() + "/.local/share";
    // Called directly instead of waiting for the timer: this tick re-probes and names the next
    // refusing folder.
    view->accessPollTick();
    EXPECT_EQ(view->blockedFolder(), blocked);
    EXPECT_TRUE(view->instructions().contains("~/.local/share,"));
    QTest::mouseClick(view->openButton(), Qt::LeftButton);
    EXPECT_EQ(desktop.opened.back(), blocked);
    EXPECT_TRUE(flow->showOnboarding());
    EXPECT_TRUE(view->openFailure()->isHidden());

    // With no file manager to open it, the sheet says so under the button.
    desktop.noFileManager = true;
    QTest::mouseClick(view->openButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->openFailure()->isHidden(); }, 5000));
    EXPECT_EQ(view->openFailure()->text(),
              QString::fromStdString("Couldn't open " + blocked + ": no file manager answered."));
}

TEST(FullDiskAccessViewTest, InstructionsNameTheFolderAsTheUserKnowsIt) {
    struct Case {
        std::string folder;
        std::string home;
        const char* firstLine;
    };
    // A folder is shortened to "~" only when it lies inside home, whether or not home ends in a
    // slash. Home itself stays in full. "/home/user2" shares the text prefix of "/home/u" but is
    // not inside it. A root home leaves "/.config". Markup-like text stays as typed. An empty
    // folder gives a general first line, and every case ends with the same steps line.
    const Case cases[] = {
        {"/home/u/.config", "/home/u", "It can't read the folder ~/.config,"},
        {"/home/u/.local/share", "/home/u/", "It can't read the folder ~/.local/share,"},
        {"/home/u", "/home/u", "It can't read the folder /home/u,"},
        {"/srv/<b>x", "/home/u", "It can't read the folder /srv/<b>x,"},
        {"/home/user2/.config", "/home/u", "It can't read the folder /home/user2/.config,"},
        {"/.config", "/", "It can't read the folder /.config,"},
        {"", "/home/u", "to survey your whole drive."},
    };
    for (const Case& c : cases) {
        const QStringList lines = FullDiskAccessView::instructionsFor(c.folder, c.home).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first().toStdString(), c.firstLine) << c.folder;
        EXPECT_EQ(lines.last(), QStringLiteral("Open the folder \u2192 allow reading \u2192 come back."));
    }
}

TEST(FullDiskAccessViewTest, ContinuePressedTwiceReportsTwiceWithoutProbing) {
    int granted = 0;
    int probes = 0;
    tolm::test::RecordingRevealer desktop;
    FullDiskAccessView view([&] { ++granted; }, refusedBy(homeConfig()),
                            FullDiskAccessView::Hooks{[&] {
                                                          ++probes;
                                                          return refusedBy(homeConfig());
                                                      },
                                                      &desktop});
    view.show();
    // Each call reports once, so two calls report twice; neither probes, and continuing stops the
    // poll.
    view.continueWithoutAccess();
    view.continueWithoutAccess();
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(probes, 0);
    EXPECT_FALSE(view.polling());
}

TEST(FullDiskAccessViewTest, TickReportsOnlyOnceAccessIsThere) {
    int granted = 0;
    bool access = false;
    tolm::test::RecordingRevealer desktop;
    FullDiskAccessView view([&] { ++granted; }, refusedBy(homeConfig()),
                            FullDiskAccessView::Hooks{[&] { return refusedBy(access ? "" : homeConfig()); }, &desktop});
    view.show();
    // A tick that is still refused reports nothing and keeps polling; the tick that finds access
    // reports once and stops.
    view.accessPollTick();
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(view.polling());
    access = true;
    view.accessPollTick();
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(view.polling());
}

TEST(FullDiskAccessViewTest, HidingStopsThePoll) {
    tolm::test::RecordingRevealer desktop;
    FullDiskAccessView view([] {}, refusedBy(homeConfig()),
                            FullDiskAccessView::Hooks{[] { return refusedBy(homeConfig()); }, &desktop});
    view.show();
    EXPECT_TRUE(view.polling());
    // The poll follows visibility: hide stops it and showing again restarts it.
    view.hide();
    EXPECT_FALSE(view.polling());
    view.show();
    EXPECT_TRUE(view.polling());
}

TEST(FullDiskAccessViewTest, Screenshot) {
    for (const bool dark : {true, false}) {
        QWidget window;
        tolm::ui::applyTheme(&window, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        window.resize(960, 620);
        window.show();
        tolm::test::RecordingRevealer desktop;
        LaunchFlow flow(&window, LaunchFlow::Hooks{[] { return refusedBy(homeConfig()); }, [] {}, &desktop});
        // Stored after the flow is built but before launchCheck, so the check goes straight to the
        // probe and the access sheet.
        tolm::app::storeDidOnboard();
        flow.launchCheck();
        ASSERT_NE(flow.accessSheet(), nullptr);
        EXPECT_FALSE(
            tolm::test::saveScreenshot(flow.accessSheet(), dark ? "access-sheet" : "access-sheet-light").isEmpty());
        // Ends the sheet before flow and window are destroyed at the end of each pass.
        flow.finishAccessOnboarding();
    }
}

TEST(MainWindowLaunch, FirstLaunchShowsTheWelcomePagesOverTheMainWindow) {
    // Runs the real app with the flag cleared, so this is a first launch; the flow is found as a
    // child of the main window once its first frame has run the launch check.
    QSettings(QStringLiteral("Tolm"), QStringLiteral("Tolm")).remove(QStringLiteral("tolm.didOnboard"));
    tolm::app::TolmApp app(tolm::app::TolmApp::Options{false});
    app.mainWindow().show();
    LaunchFlow* flow = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        flow = app.mainWindow().findChild<LaunchFlow*>();
        return flow != nullptr && sheetOnScreen(flow->welcomeSheet());
    }));
    EXPECT_EQ(flow->welcomeSheet()->parentWidget(), &app.mainWindow());

    // The temporary home is readable: after the pages nothing more is shown
    // and no survey starts by itself.
    QTest::mouseClick(flow->welcomeView()->skipButton(), Qt::LeftButton);
    EXPECT_TRUE(tolm::app::didOnboard());
    EXPECT_FALSE(flow->showOnboarding());
    // The temporary home is readable, so no access sheet follows the pages, and the scan phase
    // staying idle shows no survey started.
    EXPECT_EQ(app.model().scanPhase(), tolm::model::AppModel::ScanPhase::idle);

    // Shown again (closed to the tray and reopened): still nothing.
    app.mainWindow().hide();
    app.mainWindow().show();
    // The launch check runs after the window's next exposure, if at all.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.mainWindow()));
    // Waiting for exposure and then background idle gives the deferred launch check its chance to
    // run before both sheets are checked to be absent.
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_EQ(flow->accessSheet(), nullptr);
    EXPECT_EQ(flow->welcomeSheet(), nullptr);
    EXPECT_EQ(app.model().scanPhase(), tolm::model::AppModel::ScanPhase::idle);
}
