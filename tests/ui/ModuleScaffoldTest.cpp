/*
 * Builds a ModuleScaffold for a screen, sets its texts and content, and then switches it between
 * the idle, scanning and results phases. Each phase must show one face only: the hero with its
 * scan button, the scanning face with a pulsing orb and an animated progress bar, or the caller's
 * content widget. The tests also check that leaving the scanning face stops its animations, that
 * reduce motion freezes them at fixed values, and that the scan button emits scanRequested once
 * per click. The look tests grab rendered pixels to check the tinted glow at the top, and they
 * check that content labels inherit the theme's ink, including when no theme was applied.
 */
#include "ui/widgets/ModuleScaffold.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ModuleOrb.h"
#include "ui/widgets/ModuleProgressBar.h"
#include "ui/widgets/ModuleScanningFace.h"

using namespace tolm::ui;
using tolm::model::Screen;

namespace {

// A label counts only if it is visible relative to root and actually visible on screen; a label
// inside a hidden face fails the first check.
bool showsText(QWidget* root, const QString& text) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root) && label->isVisible()) return true;
    }
    return false;
}

// Each test gets a fresh window with the dark theme, holding a duplicates scaffold with all labels
// set and a parentless QLabel as content; motion is forced on, and TearDown clears the override.
struct ScaffoldFixture : ::testing::Test {
    void SetUp() override {
        setReduceMotionOverride(false);
        applyTheme(&window, TolmTheme::dark());
        scaffold = new ModuleScaffold(Screen::duplicates, &window);
        scaffold->setTitle("Find duplicate files");
        scaffold->setSubtitle("Byte-identical copies, found by size and checksum.");
        scaffold->setScanLabel("Scan for duplicates");
        scaffold->setScanningLabel("Hashing candidates…");
        content = new QLabel("3 groups");
        scaffold->setContent(content);
        // The scaffold and the window are both given 900 by 700 so the scaffold fills the window.
        scaffold->setGeometry(0, 0, 900, 700);
        window.resize(900, 700);
        window.show();
    }
    void TearDown() override { setReduceMotionOverride(std::nullopt); }

    QWidget window;
    ModuleScaffold* scaffold = nullptr;
    QLabel* content = nullptr;
};

}  // namespace

TEST_F(ScaffoldFixture, EachPhaseShowsItsFace) {
    // A new scaffold starts idle: only the hero shows, and its orb is not pulsing.
    EXPECT_EQ(scaffold->phase(), ModulePhase::idle);
    EXPECT_TRUE(scaffold->hero()->isVisible());
    EXPECT_FALSE(scaffold->scanningFace()->isVisible());
    EXPECT_FALSE(content->isVisible());
    EXPECT_TRUE(showsText(scaffold, "Find duplicate files"));
    EXPECT_TRUE(scaffold->hero()->scanButton()->isVisible());
    EXPECT_EQ(scaffold->hero()->scanButton()->text(), "Scan for duplicates");
    EXPECT_FALSE(scaffold->hero()->orb()->pulsing());

    scaffold->setPhase(ModulePhase::scanning);
    EXPECT_FALSE(scaffold->hero()->isVisible());
    EXPECT_TRUE(scaffold->scanningFace()->isVisible());
    EXPECT_FALSE(content->isVisible());
    EXPECT_TRUE(showsText(scaffold, "Hashing candidates…"));
    // Before any detail is set, the scanning face shows "working…".
    EXPECT_EQ(scaffold->scanningFace()->shownDetail(), "working…");
    scaffold->setScanDetail("1,204 items · 3.2 GB");
    EXPECT_EQ(scaffold->scanningFace()->shownDetail(), "1,204 items · 3.2 GB");
    // Both animations run while the scanning face is up.
    EXPECT_TRUE(scaffold->scanningFace()->orb()->isPulseRunning());
    EXPECT_TRUE(scaffold->scanningFace()->progressBar()->isAnimating());

    scaffold->setPhase(ModulePhase::results);
    EXPECT_FALSE(scaffold->hero()->isVisible());
    EXPECT_FALSE(scaffold->scanningFace()->isVisible());
    EXPECT_TRUE(content->isVisible());
    // The title is no longer shown in any visible label.
    EXPECT_FALSE(showsText(scaffold, "Find duplicate files"));
    // Leaving the scanning face stops its frames.
    EXPECT_FALSE(scaffold->scanningFace()->orb()->isPulseRunning());
    EXPECT_FALSE(scaffold->scanningFace()->progressBar()->isAnimating());
}

TEST_F(ScaffoldFixture, TheHeroButtonAsksForAScanOncePerPress) {
    // The spy records every emission, so each click must add exactly one.
    QSignalSpy scans(scaffold, &ModuleScaffold::scanRequested);
    HeroScanButton* button = scaffold->hero()->scanButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(scans.count(), 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(scans.count(), 2);
}

TEST_F(ScaffoldFixture, ReduceMotionStopsThePulseAndTheFrameTimers) {
    // The override is set before entering scanning; the orb still reports pulsing, but no pulse
    // runs, its scale stays at 1.0, and the bar stands still at phase 0.5.
    setReduceMotionOverride(true);
    scaffold->setPhase(ModulePhase::scanning);
    ModuleOrb* orb = scaffold->scanningFace()->orb();
    EXPECT_TRUE(orb->pulsing());
    EXPECT_FALSE(orb->isPulseRunning());
    EXPECT_DOUBLE_EQ(orb->currentScale(), 1.0);
    EXPECT_FALSE(scaffold->scanningFace()->progressBar()->isAnimating());
    EXPECT_DOUBLE_EQ(scaffold->scanningFace()->progressBar()->phase(), 0.5);
}

TEST(ModuleHeader, TrailingWidgetIsOptional) {
    ModuleHeader header(Screen::health, "Health", "vitals & tune-up");
    // With no trailing widget, trailing() returns nullptr; setTrailing makes the header the
    // widget's parent.
    EXPECT_EQ(header.trailing(), nullptr);
    auto* extra = new QLabel("Refresh");
    header.setTrailing(extra);
    EXPECT_EQ(header.trailing(), extra);
    EXPECT_EQ(extra->parentWidget(), &header);
}

TEST(ModuleScaffoldLook, GlowAndInkFollowThePalette) {
    // The same checks run in both palettes; SCOPED_TRACE reports which palette failed.
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        QWidget window;
        const TolmTheme theme = dark ? TolmTheme::dark() : TolmTheme::light();
        auto* scaffold = new ModuleScaffold(Screen::lens, &window);
        auto* content = new QLabel("results");
        scaffold->setContent(content);
        scaffold->setPhase(ModulePhase::results);
        scaffold->setGeometry(0, 0, 800, 600);
        window.resize(800, 600);
        window.show();
        // The theme is applied after the window is shown, so the content's ink must reach a widget
        // that is already visible.
        applyTheme(&window, theme);
        // Content text with no colour of its own is drawn in ink.
        EXPECT_EQ(content->palette().color(QPalette::WindowText), theme.ink);

        // At the top centre: groundHi under the tint at 0.18 (dark) or 0.12 (light).
        const QImage image = scaffold->grab().toImage();
        // Pixel (400, 0) is the top centre of the 800 px scaffold.
        const QColor seen = image.pixelColor(400, 0);
        const double a = dark ? 0.18 : 0.12;
        const QColor tintColor = tint(Screen::lens);
        // A plain alpha blend: for example, under 20 and over 220 at a = 0.18 give 0.82 × 20 +
        // 0.18 × 220 = 56.
        const auto mix = [a](int under, int over) { return (1 - a) * under + a * over; };
        // A tolerance of 3 absorbs rounding in the rendered pixels.
        EXPECT_NEAR(seen.red(), mix(theme.groundHi.red(), tintColor.red()), 3);
        EXPECT_NEAR(seen.green(), mix(theme.groundHi.green(), tintColor.green()), 3);
        EXPECT_NEAR(seen.blue(), mix(theme.groundHi.blue(), tintColor.blue()), 3);
    }
}

TEST(ModuleScaffoldLook, ContentInkWithoutAThemedWindow) {
    // The scaffold has no parent and no theme; the content's ink must still come out as the dark
    // theme's ink.
    ModuleScaffold scaffold(Screen::apps);
    auto* content = new QLabel("results");
    scaffold.setContent(content);
    scaffold.setPhase(ModulePhase::results);
    scaffold.show();
    EXPECT_EQ(content->palette().color(QPalette::WindowText), TolmTheme::dark().ink);
}
