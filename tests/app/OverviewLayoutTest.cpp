// The Overview in the main window as a user sees it: what fits the default
// window, where the cards' edges fall and what the storage legend keeps, at
// the window sizes people use.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <chrono>

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TolmApp.h"
#include "engine/survey/ScanInsights.h"
#include "model/AppSettings.h"
#include "screens/survey/ClutterContent.h"
#include "screens/survey/ClutterView.h"
#include "screens/survey/SurveyView.h"
#include "support/ModelTestAccess.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TempTree.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/FeaturePill.h"
#include "ui/widgets/FilterChip.h"
#include "ui/widgets/ModuleCard.h"
#include "ui/widgets/ScanButton.h"
#include "ui/widgets/StorageRibbon.h"

using tolm::model::AppModelTestAccess;

using namespace tolm;
using app::TolmApp;
using model::AppModel;
using model::AppSettings;
using Phase = AppModel::ScanPhase;

namespace {

class OverviewLayout : public ::testing::Test {
protected:
    void SetUp() override {
        m_tree.file("a/one.bin", 4096);
        m_app = std::make_unique<TolmApp>(TolmApp::Options{false});
        window().rootView()->setLaunchCheck({});
        model().settings().setScanRoots({m_tree.path()});
        model().settings().setAppearance(AppSettings::Appearance::dark);
        window().resize(1180, 760);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }
    void TearDown() override { m_app.reset(); }

    AppModel& model() { return m_app->model(); }
    app::MainWindow& window() { return m_app->mainWindow(); }
    screens::SurveyView* overview() { return qobject_cast<screens::SurveyView*>(window().rootView()->detailContent()); }
    QScrollArea* scroller() { return overview()->findChild<QScrollArea*>(); }

    // A finished survey with bytes in every one of the seven file types.
    void finishWithSevenTypes() {
        engine::ScanInsights insights;
        std::int64_t bytes = 9'000'000'000;
        for (engine::FileType type : engine::kAllFileTypes) {
            insights.typeTotals[type].bytes = bytes;
            bytes = bytes * 2 / 3;
        }
        const char* names[] = {"trip.mp4", "set.flac", "beach.jpg", "old.tar.gz", "vm.qcow2", "notes.pdf", "blob"};
        for (std::size_t i = 0; i < engine::kAllFileTypes.size(); ++i) {
            insights.topFiles.push_back({m_tree.path() + "/" + names[i], 900'000'000 - 100'000'000 * std::int64_t(i),
                                         std::chrono::system_clock::now(), engine::kAllFileTypes[i]});
        }
        AppModelTestAccess::setInsights(model(), insights);
        AppModelTestAccess::setVolume(model(), services::VolumeInfo{500'000'000'000, 120'000'000'000, 145'000'000'000});
        AppModelTestAccess::setScanPhase(model(), Phase::finished);
        settle();
    }
    static void settle() { test::settle(); }
    // A widget's rectangle in the scrolled page's coordinates.
    QRect onPage(const QWidget* widget) {
        return QRect(widget->mapTo(scroller()->widget(), QPoint(0, 0)), widget->size());
    }

    test::TempTree m_tree;
    std::unique_ptr<TolmApp> m_app;
};

}  // namespace

// At the default window size the idle face is whole: the scan button, the
// introduction and the four pills, without scrolling.
TEST_F(OverviewLayout, TheIdleFaceFitsTheDefaultWindow) {
    ASSERT_NE(overview(), nullptr);
    settle();
    ui::ScanButton* button = overview()->scanButton();
    // The layout gives the button the control's own size; its glow lies behind its neighbours.
    EXPECT_EQ(button->height(), static_cast<int>(ui::ScanButton::kControlSize));
    const int visibleHeight = scroller()->viewport()->height();
    for (ui::FeaturePill* pill : overview()->featurePills()) {
        EXPECT_LE(onPage(pill).bottom(), visibleHeight) << pill->text().toStdString();
    }
    EXPECT_EQ(scroller()->verticalScrollBar()->maximum(), 0);
}

// The finding cards share the left and right edges of the cards above them
// and stand 14 apart, across and down.
TEST_F(OverviewLayout, FindingCardsLineUpWithTheCardsAbove) {
    finishWithSevenTypes();
    for (const int width : {960, 1180, 1600}) {
        SCOPED_TRACE(width);
        window().resize(width, 760);
        settle();
        const QRect storage = onPage(overview()->resultsPart(QStringLiteral("storageCard")));
        const QList<ui::ModuleCard*> cards = overview()->findingCards();
        ASSERT_EQ(cards.size(), 4);
        QList<QRect> frames;
        for (ui::ModuleCard* card : cards) {
            frames << onPage(card);
            EXPECT_EQ(card->frameRect(), QRectF(card->rect()));
        }
        EXPECT_EQ(frames[0].left(), storage.left());
        EXPECT_EQ(frames[2].left(), storage.left());
        EXPECT_EQ(frames[1].right(), storage.right());
        EXPECT_EQ(frames[3].right(), storage.right());
        EXPECT_EQ(frames[1].left() - frames[0].right() - 1, 14);
        EXPECT_EQ(frames[2].top() - frames[0].bottom() - 1, 14);
        EXPECT_LE(std::abs(frames[0].width() - frames[1].width()), 1);
    }
}

// Every segment of the storage bar keeps its legend entry, whole and inside
// the card, at every window width.
TEST_F(OverviewLayout, TheStorageLegendKeepsEveryEntryAtEveryWidth) {
    finishWithSevenTypes();
    for (const int width : {960, 1024, 1180, 1366, 1600, 1920}) {
        SCOPED_TRACE(width);
        window().resize(width, 760);
        settle();
        auto* ribbon = qobject_cast<ui::StorageRibbon*>(overview()->resultsPart(QStringLiteral("storageRibbon")));
        ASSERT_NE(ribbon, nullptr);
        ASSERT_EQ(ribbon->segments().size(), 7);
        const QList<QWidget*> entries = ribbon->legend()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(entries.size(), 7);
        auto* card = qobject_cast<ui::Card*>(overview()->resultsPart(QStringLiteral("storageCard")));
        const QRect inside = onPage(card).adjusted(18, 18, -18, -18);
        const QRect legend = onPage(ribbon->legend());
        for (int i = 0; i < entries.size(); ++i) {
            QWidget* entry = entries[i];
            SCOPED_TRACE(ribbon->segments()[i].label.toStdString());
            EXPECT_TRUE(entry->isVisible());
            EXPECT_TRUE(legend.contains(onPage(entry))) << "cut by the legend's own box";
            EXPECT_TRUE(inside.contains(onPage(entry))) << "outside the card";
            EXPECT_GE(entry->width(), entry->sizeHint().width());
            for (int j = 0; j < i; ++j) EXPECT_FALSE(onPage(entries[j]).intersects(onPage(entry)));
        }
    }
}

// The idle and finished faces at the default window size, both palettes.
TEST_F(OverviewLayout, Screenshots) {
    for (const bool dark : {true, false}) {
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        model().settings().setAppearance(dark ? AppSettings::Appearance::dark : AppSettings::Appearance::light);
        AppModelTestAccess::setScanPhase(model(), Phase::idle);
        settle();
        EXPECT_FALSE(test::saveScreenshot(&window(), "overview-idle-" + palette).isEmpty());
    }
    finishWithSevenTypes();
    for (const bool dark : {true, false}) {
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        model().settings().setAppearance(dark ? AppSettings::Appearance::dark : AppSettings::Appearance::light);
        settle();
        EXPECT_FALSE(test::saveScreenshot(&window(), "overview-finished-" + palette).isEmpty());
        scroller()->verticalScrollBar()->setValue(scroller()->verticalScrollBar()->maximum());
        settle();
        EXPECT_FALSE(test::saveScreenshot(&window(), "overview-finished-end-" + palette).isEmpty());
        scroller()->verticalScrollBar()->setValue(0);
    }
}

// Text on tinted fills, in both palettes: the selected sidebar entry on the
// screen tints that are lightest (Health's mint, Settings' grey, Overview's
// amber) and a selected chip of the Clutter screen.
TEST_F(OverviewLayout, ScreenshotsOfTextOnTintedFills) {
    finishWithSevenTypes();
    for (const bool dark : {true, false}) {
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        model().settings().setAppearance(dark ? AppSettings::Appearance::dark : AppSettings::Appearance::light);
        for (const model::Screen screen : {model::Screen::health, model::Screen::settings}) {
            model().setSelection(screen);
            settle();
            const std::string_view raw = model::rawValue(screen);
            const QString name = QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
            EXPECT_FALSE(test::saveScreenshot(&window(), "sidebar-" + name + "-" + palette).isEmpty());
        }
        model().setSelection(model::Screen::clutter);
        settle();
        auto* clutter = qobject_cast<screens::ClutterView*>(window().rootView()->detailContent());
        ASSERT_NE(clutter, nullptr);
        const QList<ui::FilterChip*> chips = clutter->content()->chips();
        ASSERT_GE(chips.size(), 3);
        QTest::mouseClick(chips[2], Qt::LeftButton);
        settle();
        EXPECT_TRUE(chips[2]->isSelected());
        EXPECT_FALSE(test::saveScreenshot(&window(), "clutter-chip-selected-" + palette).isEmpty());
    }
}
