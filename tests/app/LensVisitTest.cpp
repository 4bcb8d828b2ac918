// A fresh visit to the Lens screen in the main window: the view is built
// outside the window and moved into it, and still paints every control in the
// window's palette from its first paint, in both palettes.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <string>

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TolmApp.h"
#include "model/AppSettings.h"
#include "screens/survey/MapView.h"
#include "support/Screenshot.h"
#include "support/TempTree.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/BubbleChart.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/PlainButton.h"

using namespace tolm::app;
using tolm::model::AppModel;
using tolm::model::AppSettings;
using tolm::model::Screen;
using tolm::screens::MapView;
using tolm::ui::TolmTheme;

namespace {

// The pixel of `widget`'s own paint at `at`, as the window shows it.
QColor shownPixel(QWidget& window, QWidget* widget, QPoint at) {
    return window.grab().toImage().pixelColor(widget->mapTo(&window, at));
}

// The darkest (or lightest) pixel a widget paints: where its text is.
int extremeLightness(QWidget* widget, bool darkest) {
    const QImage image = widget->grab().toImage();
    int extreme = darkest ? 255 : 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            extreme = darkest ? std::min(extreme, l) : std::max(extreme, l);
        }
    }
    return extreme;
}

class LensVisit : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Seventeen folders: sixteen bubbles and the "Other (1)" aggregate.
        for (int i = 0; i < 17; ++i) m_tree.file("f" + std::to_string(i) + "/x.bin", 4096 * (20 - i));
        m_app = std::make_unique<TolmApp>(TolmApp::Options{false});
        window().rootView()->setLaunchCheck({});
        model().settings().setScanRoots({m_tree.path()});
        model().settings().setAppearance(dark() ? AppSettings::Appearance::dark : AppSettings::Appearance::light);
        window().resize(1180, 760);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        model().startScan();
        QTRY_COMPARE_WITH_TIMEOUT(model().scanPhase(), AppModel::ScanPhase::finished, 30000);
    }
    void TearDown() override { m_app.reset(); }

    bool dark() const { return GetParam(); }
    TolmTheme theme() const { return dark() ? TolmTheme::dark() : TolmTheme::light(); }
    AppModel& model() { return m_app->model(); }
    MainWindow& window() { return m_app->mainWindow(); }
    MapView* visitLens() {
        model().setSelection(Screen::lens);
        return dynamic_cast<MapView*>(window().rootView()->detailContent());
    }

    tolm::test::TempTree m_tree;
    std::unique_ptr<TolmApp> m_app;
};

}  // namespace

TEST_P(LensVisit, EveryControlTakesTheWindowPaletteFromTheFirstPaint) {
    // Twice: the first visit, and a new visit after another screen.
    for (int visit = 0; visit < 2; ++visit) {
        MapView* view = visitLens();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->state().selected().size(), 0u);
        const TolmTheme t = theme();

        // "Select: None" in the palette's ink.
        tolm::ui::PlainButton* select = view->selectMenuButton();
        EXPECT_EQ(select->color(), t.ink);
        const int ink = extremeLightness(select, !dark());
        if (dark()) {
            EXPECT_GT(ink, 170) << "the label must stand out on the dark column";
        } else {
            EXPECT_LT(ink, 90) << "the label must stand out on the light column";
        }

        // The disabled "Review and Remove": the raised surface and soft ink.
        tolm::ui::CapsuleButton* review = view->reviewButton();
        EXPECT_FALSE(review->isEnabled());
        EXPECT_EQ(review->textColor(), t.inkSoft);
        const QPoint inCapsule(review->height() / 2, review->height() / 2);
        EXPECT_EQ(shownPixel(window(), review, inCapsule), t.surfaceHi);

        // The aggregate bubble in the palette's soft ink.
        const auto& slices = view->chart()->slices();
        ASSERT_EQ(slices.size(), 17);
        EXPECT_EQ(view->chart()->baseColor(slices.back()), t.inkSoft);

        EXPECT_FALSE(tolm::test::saveScreenshot(
                         &window(), QStringLiteral("lens-fresh-visit-%1-%2").arg(dark() ? "dark" : "light").arg(visit))
                         .isEmpty());
        model().setSelection(Screen::survey);
    }
}

TEST_P(LensVisit, SwitchingThePaletteRepaintsTheAggregateBubble) {
    MapView* view = visitLens();
    ASSERT_NE(view, nullptr);
    model().settings().setAppearance(dark() ? AppSettings::Appearance::light : AppSettings::Appearance::dark);
    const TolmTheme other = dark() ? TolmTheme::light() : TolmTheme::dark();
    EXPECT_EQ(view->chart()->baseColor(view->chart()->slices().back()), other.inkSoft);
    EXPECT_EQ(view->selectMenuButton()->color(), other.ink);
}

INSTANTIATE_TEST_SUITE_P(BothPalettes, LensVisit, ::testing::Values(true, false),
                         [](const auto& palette) { return palette.param ? "dark" : "light"; });
