/*
 * Checks the shared widgets: their colours and their behaviour. Colours come from the themed
 * window they end up in, at the time they are read. Behaviour covers EmptyState keeping its own
 * copies, PlainButton fading and opening a menu, SegmentedControl choosing by click and key,
 * SafetyBadge grading, and SymbolTile's colour override. Colour checks go through the Contrast
 * helpers and kTextContrast, not fixed RGB values.
 */
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/SymbolTile.h"

namespace tolm::ui {
namespace {

TEST(EmptyState, OwnsItsTextsAndSymbol) {
    std::string symbol = "tray";
    QString title = QStringLiteral("Nothing heavy");
    EmptyState state(title, symbol, QStringLiteral("No large files."));
    // The caller's string and title are changed after construction. The expectations below then
    // fail if EmptyState held on to the caller's storage instead of owning copies.
    symbol.assign("overwritten");
    title.clear();
    EXPECT_EQ(state.symbol(), "tray");
    EXPECT_EQ(state.title(), QStringLiteral("Nothing heavy"));
    EXPECT_EQ(state.description(), QStringLiteral("No large files."));
}

// A widget shown in a light window paints with the light palette from its
// first paint: nothing is fixed from the palette at construction.
TEST(SharedWidgets, TakeTheirColoursFromTheWindowTheyAreShownIn) {
    for (const bool dark : {true, false}) {
        const TolmTheme theme = dark ? TolmTheme::dark() : TolmTheme::light();
        // These widgets are built without a parent, before any window is themed. Their colours are
        // checked only after they are reparented.
        auto* capsule = new CapsuleButton(QStringLiteral("Review and Remove"));
        capsule->setEnabled(false);
        auto* plain = new PlainButton(QStringLiteral("None"), uiFont(11), ThemeRole::ink);
        auto* quiet = new CapsuleButton(QStringLiteral("Cancel"), CapsuleButton::Look::quiet);
        QWidget window;
        applyTheme(&window, theme);
        // setParent hands ownership to the stack window, so all three are deleted with it at the
        // end of each loop pass.
        capsule->setParent(&window);
        plain->setParent(&window);
        quiet->setParent(&window);
        // Disabled, the capsule's text takes the theme's inkSoft. Once enabled, it takes
        // amberButtonInk, which is the same in both themes.
        EXPECT_EQ(capsule->textColor(), theme.inkSoft) << dark;
        EXPECT_EQ(plain->color(), theme.ink) << dark;
        EXPECT_EQ(quiet->textColor(), theme.ink) << dark;
        capsule->setEnabled(true);
        EXPECT_EQ(capsule->textColor(), amberButtonInk()) << dark;
    }
}

TEST(PlainButton, ADisabledButtonIsFaded) {
    QWidget window;
    applyTheme(&window, TolmTheme::light());
    auto* button =
        new PlainButton(QStringLiteral("Start Over"), uiFont(13), ThemeRole::accent, "chevron.left", &window);
    button->setEnabled(false);
    // Disabled means faded: alpha below one half.
    EXPECT_LT(button->color().alphaF(), 0.5f);
    // The accent as text: deepened until it reads on the light grounds.
    EXPECT_EQ(button->color().rgb(), readableText(TolmTheme::light().accent, TolmTheme::light()).rgb());
    // Deepening changes only lightness and saturation, so the hue stays within 0.01 of the
    // accent's.
    EXPECT_NEAR(button->color().hsvHueF(), TolmTheme::light().accent.hsvHueF(), 0.01);
    button->setEnabled(true);
    // When enabled again, the button's colour must reach kTextContrast against the light ground.
    EXPECT_GE(contrastRatio(button->color(), TolmTheme::light().ground), kTextContrast);
}

TEST(PlainButton, AClickOpensItsMenu) {
    QWidget window;
    auto* button = new PlainButton(QStringLiteral("None"), uiFont(11), ThemeRole::ink, {}, &window);
    auto* menu = new QMenu(button);
    menu->addAction(QStringLiteral("All"));
    button->setMenu(menu);
    // The window must be shown for the simulated click to reach the button. The menu is hidden
    // afterwards so no popup outlives the test.
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST(SegmentedControl, PicksBySegmentAndSignalsOnlyChanges) {
    SegmentedControl control({QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")});
    control.resize(control.sizeHint());
    control.show();
    QSignalSpy changed(&control, &SegmentedControl::currentChanged);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(2).center());
    // A second click on the segment that is already current must not emit again, so the count
    // stays at one.
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(2).center());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toInt(), 2);
    // The changed signal carries the new index, here 2.
    control.setCurrent(0);  // no signal when set by the program
    EXPECT_EQ(changed.count(), 1);
    control.setFocus();
    // A Right arrow from segment 0 moves to 1 and counts as a user change, so a second signal is
    // emitted.
    QTest::keyClick(&control, Qt::Key_Right);
    EXPECT_EQ(control.current(), 1);
    EXPECT_EQ(changed.count(), 2);
}

TEST(SafetyBadge, NamesTheGradeInItsColour) {
    struct Case {
        engine::ReclaimSafety safety;
        const char* label;
    };
    const Case cases[] = {{engine::ReclaimSafety::safe, "safe"},
                          {engine::ReclaimSafety::regenerates, "regenerates"},
                          {engine::ReclaimSafety::review, "review"}};
    for (const Case& c : cases) {
        for (const bool dark : {true, false}) {
            const TolmTheme theme = dark ? TolmTheme::dark() : TolmTheme::light();
            QWidget window;
            applyTheme(&window, theme);
            auto* badge = new SafetyBadge(c.safety, &window);
            EXPECT_EQ(badge->label(), QLatin1String(c.label));
            // The grade's hue, readable on its wash over the card.
            const QColor grade = safetyColor(c.safety, theme);
            QColor wash = grade;
            wash.setAlphaF(0.2f);
            EXPECT_NEAR(badge->textColor().hsvHueF(), grade.hsvHueF(), 0.01) << c.label;
            EXPECT_GE(contrastRatio(badge->textColor(), composited(wash, theme.surface)), kTextContrast) << c.label;
        }
    }
    // Two of the grades reuse theme colours directly: regenerates uses the accent, and review uses
    // alert.
    EXPECT_EQ(safetyColor(engine::ReclaimSafety::regenerates, TolmTheme::light()), TolmTheme::light().accent);
    EXPECT_EQ(safetyColor(engine::ReclaimSafety::review, TolmTheme::dark()), TolmTheme::dark().alert);
}

TEST(SymbolTile, FollowsItsRoleUntilGivenAColour) {
    QWidget window;
    applyTheme(&window, TolmTheme::light());
    auto* tile = new SymbolTile("trash.fill", {30, 8, 17}, ThemeRole::inkSoft, &window);
    // The tile is square, with the edge taken from the first number given.
    EXPECT_EQ(tile->size(), QSize(30, 30));
    EXPECT_EQ(tile->color(), TolmTheme::light().inkSoft);
    tile->setColor(QColor(1, 2, 3));
    EXPECT_EQ(tile->color(), QColor(1, 2, 3));
    // Passing std::nullopt removes the override, and the colour follows the inkSoft role again.
    tile->setColor(std::nullopt);
    EXPECT_EQ(tile->color(), TolmTheme::light().inkSoft);
}

}  // namespace
}  // namespace tolm::ui
