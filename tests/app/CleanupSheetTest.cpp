// The review sheet of a clean-up under way, in the whole application: a
// survey started meanwhile, from any of its entry points, leaves the sheet
// to reach its done face with the clean-up's own figures; closing the window
// meanwhile does what it does at any other time.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "app/SidebarItem.h"
#include "app/TolmApp.h"
#include "app/TrayItem.h"
#include "model/AppSettings.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/ModuleModels.h"
#include "screens/reclaim/DevCleanupView.h"
#include "screens/reclaim/DeveloperMode.h"
#include "screens/reclaim/DryRunSheet.h"
#include "support/FolderHold.h"
#include "support/ManyFiles.h"
#include "support/Settle.h"
#include "support/TempTree.h"
#include "ui/widgets/CapsuleButton.h"

using namespace tolm::app;
using tolm::model::AppModel;
using tolm::model::Screen;
using tolm::screens::DryRunSheet;

namespace {

namespace fs = std::filesystem;

QAction* find(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        if (action->text() == text) return action;
        if (action->menu() != nullptr) {
            if (QAction* inner = find(action->menu()->actions(), text)) return inner;
        }
    }
    return nullptr;
}

// Two node_modules: site's, deleted for good and held inside its second
// part until the test lets it go, and web's, replaced after the survey
// listed it, so its removal is refused.
class CleanupSheet : public ::testing::Test {
protected:
    static constexpr int kParts = 4;

    void SetUp() override {
        m_tree.file("site/package.json", 10);
        for (int part = 0; part < kParts; ++part) {
            m_tree.file("site/node_modules/held-part" + std::to_string(part) + "/index.js", 64 * 1024);
        }
        m_tree.file("web/package.json", 10);
        m_tree.file("web/node_modules/left-pad/index.js", 8192);
    }

    // The application, surveyed, on the Reclaim screen's review of both
    // folders, deleting them for good; returns once the deletion is held.
    void startApp(bool tray, bool dark = true) {
        m_app = std::make_unique<TolmApp>(TolmApp::Options{tray});
        window().rootView()->setLaunchCheck({});
        model().settings().setAppearance(dark ? tolm::model::AppSettings::Appearance::dark
                                              : tolm::model::AppSettings::Appearance::light);
        model().settings().setScanRoots({m_tree.path()});
        model().settings().setAudience(tolm::model::AppSettings::Audience::developer);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        model().startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().scanPhase() == AppModel::ScanPhase::finished; }, 30'000));
        ASSERT_EQ(model().reclaimables().size(), 2u);

        QTest::mouseClick(window().rootView()->sidebar()->item(Screen::reclaim), Qt::LeftButton);
        auto* view = qobject_cast<tolm::screens::DevCleanupView*>(window().rootView()->detailContent());
        ASSERT_NE(view, nullptr);
        view->developerMode()->slider()->setValue(0);  // the tree was written just now
        QTest::mouseClick(view->developerMode()->cleanButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->sheet() != nullptr; }, 10'000));
        m_sheet = view->sheet();
        ASSERT_EQ(m_sheet->items().size(), 2u);

        // Listed, then replaced: the removal finds another folder there.
        fs::remove_all(m_tree.path("web/node_modules"));
        m_tree.file("web/node_modules/left-pad/index.js", 8192);

        m_sheet->hardDeleteBox()->setChecked(true);
        m_hold = std::make_unique<tolm::test::FolderHold>("held-part", 2);
        m_hold->arm();
        QTest::mouseClick(m_sheet->confirmButton(), Qt::LeftButton);
        ASSERT_EQ(m_sheet->phase(), DryRunSheet::Phase::cleaning);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_hold->held(); }, 30'000)) << "the deletion never reached the part";
        // Qt drops a window manager's close (the window's close button) of a
        // window a modal sheet holds: the clean-up's sheet holds none.
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "the sheet still holds its window";
    }

    void TearDown() override {
        if (m_hold) m_hold->release();
        m_app.reset();
        m_hold.reset();
    }

    AppModel& model() { return m_app->model(); }
    MainWindow& window() { return m_app->mainWindow(); }
    QWidget* sheetWindow() { return m_sheet ? m_sheet->window() : nullptr; }

    // The done face tells what the clean-up did: one folder deleted, the
    // replaced one skipped with its reason.
    void expectDoneFigures() {
        EXPECT_EQ(m_sheet->headline(), "Deleted permanently");
        EXPECT_TRUE(m_sheet->summary().endsWith(" · 1 item · 1 skipped")) << m_sheet->summary().toStdString();
        EXPECT_FALSE(m_sheet->summary().startsWith("0 bytes"));
        EXPECT_TRUE(m_sheet->failureText().startsWith("node_modules — ")) << m_sheet->failureText().toStdString();
        EXPECT_FALSE(fs::exists(m_tree.path("site/node_modules")));
        EXPECT_TRUE(fs::exists(m_tree.path("web/node_modules")));
    }

    tolm::test::TempTree m_tree;
    std::unique_ptr<tolm::test::FolderHold> m_hold;
    std::unique_ptr<TolmApp> m_app;
    QPointer<DryRunSheet> m_sheet;
};

// The ways a survey starts while the sheet cleans, as the user takes them.
enum class SurveyEntry { trayMenu, fileMenu, shortcut };

class SurveyDuringCleanup : public CleanupSheet, public ::testing::WithParamInterface<SurveyEntry> {
protected:
    void startSurvey() {
        switch (GetParam()) {
            case SurveyEntry::trayMenu: {
                QAction* run = find(m_app->tray()->menu().actions(), "Run survey");
                ASSERT_NE(run, nullptr);
                run->trigger();
                break;
            }
            case SurveyEntry::fileMenu: {
                QAction* run = find(window().menuBar()->actions(), "Run Survey");
                ASSERT_NE(run, nullptr);
                run->trigger();
                break;
            }
            case SurveyEntry::shortcut: {
                // Typed into the window, which the sheet no longer holds.
                window().activateWindow();
                QTest::keyClick(&window(), Qt::Key_R, Qt::ControlModifier);
                break;
            }
        }
    }
};

// Whichever way a survey starts while the sheet cleans, the sheet stays, and
// once the deletion ends it shows the clean-up's figures.
TEST_P(SurveyDuringCleanup, LeavesTheSheetToItsDoneFace) {
    startApp(true);
    if (HasFatalFailure()) return;
    startSurvey();
    EXPECT_EQ(model().scanPhase(), AppModel::ScanPhase::scanning);
    ASSERT_NE(m_sheet, nullptr);
    EXPECT_TRUE(sheetWindow()->isVisible());
    EXPECT_EQ(m_sheet->phase(), DryRunSheet::Phase::cleaning);

    m_hold->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sheet && m_sheet->phase() == DryRunSheet::Phase::done; }, 30'000));
    EXPECT_TRUE(sheetWindow()->isVisible());
    expectDoneFigures();
    QTest::mouseClick(m_sheet->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sheet == nullptr; }, 10'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model().scanPhase() == AppModel::ScanPhase::finished; }, 30'000));
}

// The done face over the Overview the tray's "Run survey" switched to, in
// both palettes, saved for people to look at.
TEST_F(CleanupSheet, Screenshots) {
    for (const bool dark : {true, false}) {
        startApp(true, dark);
        if (HasFatalFailure()) return;
        QAction* run = find(m_app->tray()->menu().actions(), "Run survey");
        ASSERT_NE(run, nullptr);
        run->trigger();
        m_hold->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sheet && m_sheet->phase() == DryRunSheet::Phase::done; }, 30'000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().scanPhase() == AppModel::ScanPhase::finished; }, 30'000));
        tolm::test::settle();
        QPixmap shot = window().grab();
        QPainter painter(&shot);
        painter.fillRect(shot.rect(), QColor(0, 0, 0, 90));
        painter.drawPixmap(window().mapFromGlobal(sheetWindow()->mapToGlobal(QPoint(0, 0))), sheetWindow()->grab());
        painter.end();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/cleanup-done-after-survey-") +
                              (dark ? QStringLiteral("dark") : QStringLiteral("light")) + QStringLiteral(".png")));
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, SurveyDuringCleanup,
                         ::testing::Values(SurveyEntry::trayMenu, SurveyEntry::fileMenu, SurveyEntry::shortcut),
                         [](const auto& entry) {
                             switch (entry.param) {
                                 case SurveyEntry::trayMenu: return std::string("TrayMenu");
                                 case SurveyEntry::fileMenu: return std::string("FileMenu");
                                 case SurveyEntry::shortcut: return std::string("CtrlR");
                             }
                             return std::string();
                         });

// How the window is closed while the sheet cleans: with a tray or without,
// by the window's own close button or by Alt+F4, which the window manager
// sends to the active window, the sheet.
struct CloseCase {
    bool tray;
    bool atSheet;
};

class CloseDuringCleanup : public CleanupSheet, public ::testing::WithParamInterface<CloseCase> {
protected:
    void closeWindow() {
        if (GetParam().atSheet) {
            sheetWindow()->windowHandle()->close();
        } else {
            window().close();
        }
    }
};

// With a tray the window hides, its sheet with it, and the clean-up goes on;
// "Open Tolm" shows the window again with the sheet's done face. Without a
// tray Tolm quits, and the deletion under way stops and puts the folder back.
TEST_P(CloseDuringCleanup, DoesWhatClosingDoesAtAnyOtherTime) {
    startApp(GetParam().tray);
    if (HasFatalFailure()) return;
    if (GetParam().tray) {
        closeWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window().isVisible(); }, 10'000));
        ASSERT_NE(m_sheet, nullptr);
        EXPECT_FALSE(sheetWindow()->isVisible()) << "a sheet without its window";
        EXPECT_TRUE(model().modules().cleanup()->cleanupRun().isCleaning());
        m_hold->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sheet && m_sheet->phase() == DryRunSheet::Phase::done; }, 30'000));
        EXPECT_FALSE(sheetWindow()->isVisible());
        QAction* open = find(m_app->tray()->menu().actions(), "Open Tolm");
        ASSERT_NE(open, nullptr);
        open->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window().isVisible() && sheetWindow()->isVisible(); }, 10'000));
        expectDoneFigures();
        return;
    }
    bool closed = false;
    QTimer::singleShot(0, m_app.get(), [&] {
        closeWindow();
        closed = true;
    });
    // Ends a run the close did not end.
    QTimer::singleShot(30'000, m_app.get(), [] { QCoreApplication::exit(2); });
    EXPECT_EQ(m_app->run(), 0);
    EXPECT_TRUE(closed);
    m_app.reset();
    // The first part went; the rest is back under its own name.
    EXPECT_TRUE(fs::is_directory(m_tree.path("site/node_modules")));
    EXPECT_EQ(tolm::test::filesBelow(m_tree.path("site/node_modules")), kParts - 1);
}

INSTANTIATE_TEST_SUITE_P(TrayOrNot, CloseDuringCleanup,
                         ::testing::Values(CloseCase{true, false}, CloseCase{true, true}, CloseCase{false, false},
                                           CloseCase{false, true}),
                         [](const auto& close) {
                             return std::string(close.param.tray ? "Tray" : "NoTray") +
                                    (close.param.atSheet ? "AltF4OnTheSheet" : "WindowClose");
                         });

}  // namespace
