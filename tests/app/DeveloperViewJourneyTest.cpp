// The Developer view after a "Review & Clean" that the user cancelled: the
// items the review left unticked (a Rust target, Gradle caches) show
// unticked, and stay so after the user ticks and unticks other rows, visits
// the Overview and comes back. "Clean selected" offers the same amount.
// Driven through the window as the user does: the sidebar, the top bar's
// "Developer view" switch, the review sheet's Cancel and the rows' boxes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListView>
#include <QSlider>
#include <QTest>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "app/SidebarItem.h"
#include "app/TolmApp.h"
#include "app/TopBar.h"
#include "model/AppSettings.h"
#include "model/DevCleanupModel.h"
#include "model/FormatBytes.h"
#include "screens/reclaim/DevCleanupView.h"
#include "screens/reclaim/DevListModel.h"
#include "screens/reclaim/DevRowDelegate.h"
#include "screens/reclaim/DeveloperMode.h"
#include "screens/reclaim/DryRunSheet.h"
#include "screens/reclaim/NormalMode.h"
#include "support/TempTree.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/ThemedLabel.h"
#include "ui/widgets/ToggleSwitch.h"

using namespace tolm::app;
using tolm::model::AppModel;
using tolm::model::Screen;
using tolm::screens::DevCleanupView;
using tolm::screens::DeveloperMode;
using tolm::screens::DevListModel;
using tolm::screens::DevRowDelegate;

namespace {

// Every entry below the folder last changed 60 days ago, so the 14-day age
// filter a visit starts with shows them all.
timespec g_old[2];
int backdate(const char* path, const struct stat*, int, FTW*) {
    return utimensat(AT_FDCWD, path, g_old, AT_SYMLINK_NOFOLLOW);
}
void backdateTree(const std::string& root) {
    const auto then = std::chrono::system_clock::now() - std::chrono::hours(24 * 60);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch()).count();
    g_old[0] = g_old[1] = timespec{static_cast<time_t>(seconds), 0};
    ASSERT_EQ(nftw(root.c_str(), backdate, 16, FTW_PHYS | FTW_DEPTH), 0);
}

class DeveloperViewJourney : public ::testing::Test {
protected:
    void SetUp() override {
        m_tree.file("py/__pycache__/mod.cpython-311.pyc", 8'400);  // safe: ticked by default
        m_tree.file("rs/Cargo.toml", 10);
        m_tree.file("rs/target/debug/app", 60'100);
        m_tree.file("android/.gradle/caches/modules.bin", 33'100);
        m_tree.file("web/package.json", 10);
        m_tree.file("web/node_modules/left-pad/index.js", 12'000);
        backdateTree(m_tree.path());
        m_app = std::make_unique<TolmApp>(TolmApp::Options{false});
        root().setLaunchCheck({});
        model().settings().setScanRoots({m_tree.path()});
        window().resize(1100, 760);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        model().startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().scanPhase() == AppModel::ScanPhase::finished; }, 30000));
        ASSERT_EQ(model().reclaimables().size(), 4u);
    }
    void TearDown() override { m_app.reset(); }

    AppModel& model() { return m_app->model(); }
    MainWindow& window() { return m_app->mainWindow(); }
    RootView& root() { return *window().rootView(); }

    // A sidebar entry, clicked.
    void go(Screen screen) {
        QTest::mouseClick(root().sidebar()->item(screen), Qt::LeftButton);
        ASSERT_EQ(model().selection(), screen);
    }
    DevCleanupView* reclaim() { return qobject_cast<DevCleanupView*>(root().detailContent()); }

    // The tick of a Developer group's header, by category.
    std::optional<bool> groupTicked(DeveloperMode* dev, std::string_view category) {
        DevListModel* rows = dev->listModel();
        for (int g = 0; g < static_cast<int>(rows->groups().size()); ++g) {
            if (rows->groups()[static_cast<size_t>(g)].category->id != category) continue;
            return rows->headerIndex(g).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        }
        return std::nullopt;
    }
    // Opens a group by a click on its header's free area, then clicks its
    // first item's box.
    void clickFirstItem(DeveloperMode* dev, std::string_view category) {
        DevListModel* rows = dev->listModel();
        QListView* list = dev->list();
        for (int g = 0; g < static_cast<int>(rows->groups().size()); ++g) {
            if (rows->groups()[static_cast<size_t>(g)].category->id != category) continue;
            const QString id = QString::fromUtf8(category.data(), static_cast<qsizetype>(category.size()));
            if (!rows->isExpanded(id)) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(rows->headerIndex(g)).center() + QPoint(60, 0));
                ASSERT_TRUE(rows->isExpanded(id));
            }
            const QModelIndex first = rows->index(rows->headerIndex(g).row() + 1);
            ASSERT_FALSE(first.data(DevListModel::isHeaderRole).toBool());
            list->scrollTo(first);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              DevRowDelegate::checkRect(list->visualRect(first), false, false).center());
            return;
        }
        FAIL() << "no group " << category;
    }

    tolm::test::TempTree m_tree;
    std::unique_ptr<TolmApp> m_app;
};

}  // namespace

TEST_F(DeveloperViewJourney, WhatTheReviewLeftUntickedStaysUntickedAcrossAVisit) {
    // Normal mode: "Review & Clean", then Cancel.
    go(Screen::reclaim);
    DevCleanupView* view = reclaim();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->normalMode()->isVisible());
    ASSERT_TRUE(view->normalMode()->reviewButton()->isEnabled());
    QTest::mouseClick(view->normalMode()->reviewButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->sheet() != nullptr; }, 2000));
    QTest::mouseClick(view->sheet()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->sheet() == nullptr; }, 2000));

    // Developer view on: the Rust target and the Gradle caches are unticked.
    QTest::mouseClick(root().topBar()->developerSwitch(), Qt::LeftButton);
    DeveloperMode* dev = view->developerMode();
    ASSERT_TRUE(dev->isVisible());
    EXPECT_EQ(groupTicked(dev, "rust_target"), false);
    EXPECT_EQ(groupTicked(dev, "gradle"), false);
    EXPECT_EQ(groupTicked(dev, "node_modules"), false);
    EXPECT_EQ(groupTicked(dev, "python_pycache"), true);
    const QString offered = dev->bytesLabel()->text();
    std::int64_t pycache = 0;
    for (const auto& item : model().reclaimables()) {
        if (item.categoryID == "python_pycache") pycache = item.size;
    }
    EXPECT_EQ(offered, tolm::model::formatBytes(pycache));
    EXPECT_EQ(dev->countLabel()->text(), "1 item selected");

    // Tick and untick a few other rows.
    clickFirstItem(dev, "node_modules");
    EXPECT_EQ(dev->countLabel()->text(), "2 items selected");
    clickFirstItem(dev, "node_modules");
    clickFirstItem(dev, "python_pycache");
    EXPECT_EQ(dev->countLabel()->text(), "0 items selected");
    clickFirstItem(dev, "python_pycache");
    EXPECT_EQ(dev->countLabel()->text(), "1 item selected");

    // The Overview, and back.
    go(Screen::survey);
    go(Screen::reclaim);
    view = reclaim();
    ASSERT_NE(view, nullptr);
    dev = view->developerMode();
    ASSERT_TRUE(dev->isVisible());
    // A new visit's age filter: 14 days, which every item here passes.
    EXPECT_EQ(dev->slider()->value(), 14);
    EXPECT_EQ(dev->ageLabel()->text(), "14 days");
    EXPECT_EQ(dev->shownLabel()->text(), "4 of 4 shown");
    EXPECT_EQ(groupTicked(dev, "rust_target"), false);
    EXPECT_EQ(groupTicked(dev, "gradle"), false);
    EXPECT_EQ(groupTicked(dev, "node_modules"), false);
    EXPECT_EQ(groupTicked(dev, "python_pycache"), true);
    EXPECT_EQ(dev->bytesLabel()->text(), offered);
    EXPECT_EQ(dev->countLabel()->text(), "1 item selected");

    // Ticked by the user, the Rust target is offered from then on.
    clickFirstItem(dev, "rust_target");
    EXPECT_EQ(groupTicked(dev, "rust_target"), true);
    go(Screen::survey);
    go(Screen::reclaim);
    EXPECT_EQ(groupTicked(reclaim()->developerMode(), "rust_target"), true);
    EXPECT_EQ(reclaim()->developerMode()->countLabel()->text(), "2 items selected");
}
