/*
 * Tests for the sidebar and top bar widgets: each test builds a fresh Sidebar or TopBar and drives
 * it through clicks, setSelection and enterItem/leaveItem. It then reads the results back through
 * signal spies, row and colour getters, and contrast ratios taken under the dark and light themes.
 * The rowTexts helper flattens the sidebar's rows into the strings a reader would see.
 */
#include "app/Sidebar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "app/SidebarItem.h"
#include "app/TopBar.h"
#include "support/FocusRing.h"
#include "ui/Contrast.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/ToggleSwitch.h"

using namespace tolm::app;
using tolm::model::Screen;

namespace {

// The rows as the user reads them: section headers by their text, entries
// by their title, the divider as "—".
QStringList rowTexts(const Sidebar& sidebar) {
    // Each row is matched as an entry first, then as a label, then as a divider; a row of any
    // other kind adds nothing to the list.
    QStringList texts;
    for (QWidget* row : sidebar.rows()) {
        if (auto* item = dynamic_cast<SidebarItem*>(row)) {
            texts << item->text();
        } else if (auto* label = qobject_cast<QLabel*>(row)) {
            texts << label->text();
        } else if (dynamic_cast<tolm::ui::Divider*>(row) != nullptr) {
            texts << QStringLiteral("—");
        }
    }
    return texts;
}

}  // namespace

TEST(Sidebar, ListsTheScreensInTheirSections) {
    Sidebar sidebar;
    // Sixteen rows in order: the first entry stands alone, then three upper-case headers each lead
    // their entries, and the divider sets the last two entries apart.
    EXPECT_EQ(rowTexts(sidebar),
              (QStringList{"Overview", "CLEAN", "Reclaim", "Privacy", "Tune", "MANAGE", "Apps", "Clutter", "Duplicates",
                           "EXPLORE", "Lens", "Health", "System", "—", "Tools", "Settings"}));
    // Every screen must have an entry, and its tooltip repeats its title, so the name still shows
    // when the column is collapsed.
    for (Screen s : tolm::model::kAllScreens) {
        ASSERT_NE(sidebar.item(s), nullptr);
        EXPECT_EQ(sidebar.item(s)->toolTip(), sidebar.item(s)->text());
    }
}

TEST(Sidebar, ClickOnAnotherEntryChoosesItAndOnTheShownOneNothing) {
    Sidebar sidebar;
    // The widget is given a size and shown so that the simulated click lands on a laid-out entry.
    sidebar.resize(234, 800);
    sidebar.show();
    QSignalSpy chosen(&sidebar, &Sidebar::screenChosen);
    QTest::mouseClick(sidebar.item(Screen::privacy), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<Screen>(), Screen::privacy);

    // Once privacy is the shown screen, a second click on it must emit neither screenChosen nor
    // collapsedChanged, so the first spy's count stays at 1.
    sidebar.setSelection(Screen::privacy);
    QSignalSpy collapsedSpy(&sidebar, &Sidebar::collapsedChanged);
    QTest::mouseClick(sidebar.item(Screen::privacy), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(collapsedSpy.count(), 0);
}

TEST(Sidebar, CollapseButtonNarrowsAndWidensTheColumn) {
    Sidebar sidebar;
    sidebar.resize(234, 800);
    sidebar.show();
    // Waits until the window is on screen, because the clicks and widths that follow depend on a
    // real layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
    EXPECT_FALSE(sidebar.collapsed());
    EXPECT_EQ(sidebar.collapseButton()->toolTip(), "Collapse sidebar");
    QTest::mouseClick(sidebar.collapseButton(), Qt::LeftButton);
    EXPECT_TRUE(sidebar.collapsed());
    EXPECT_EQ(sidebar.collapseButton()->toolTip(), "Expand sidebar");
    // QTRY_COMPARE keeps polling, because the width may settle only after later events.
    QTRY_COMPARE(sidebar.width(), Sidebar::kCollapsedWidth);
    // Collapsed: no section header, tooltips still name the screens.
    for (QWidget* row : sidebar.rows()) {
        // The QLabel rows are the section headers.
        if (qobject_cast<QLabel*>(row)) {
            EXPECT_FALSE(row->isVisible());
        }
    }
    EXPECT_EQ(sidebar.item(Screen::lens)->toolTip(), "Lens");

    QTest::mouseClick(sidebar.collapseButton(), Qt::LeftButton);
    EXPECT_FALSE(sidebar.collapsed());
    QTRY_COMPARE(sidebar.width(), Sidebar::kExpandedWidth);
}

TEST(Sidebar, LeavingOneEntryNeverClearsAnothersHover) {
    Sidebar sidebar;
    // Enter B before A's leave arrives, and the other way round.
    sidebar.enterItem(Screen::apps);
    sidebar.enterItem(Screen::clutter);
    sidebar.leaveItem(Screen::apps);
    EXPECT_EQ(sidebar.hoveredScreen(), Screen::clutter);
    sidebar.leaveItem(Screen::clutter);
    sidebar.enterItem(Screen::apps);
    EXPECT_EQ(sidebar.hoveredScreen(), Screen::apps);
    sidebar.leaveItem(Screen::apps);
    EXPECT_FALSE(sidebar.hoveredScreen().has_value());
}

TEST(Sidebar, EntryFillFollowsSelectionHoverAndPalette) {
    struct Case {
        bool dark;
        bool selected;
        bool hovered;
        QColor fill;
    };
    // A selected entry is filled with its screen's tint at 0.92 alpha, whether or not it is
    // hovered, as the fourth and fifth cases show.
    QColor tintFill = tolm::ui::tint(Screen::apps);
    tintFill.setAlphaF(0.92f);
    // A hover on an unselected entry is white at alpha 18 in the dark palette and black at alpha
    // 13 in the light one; an entry that is neither selected nor hovered stays transparent.
    const Case cases[] = {
        {true, false, false, Qt::transparent},
        {true, false, true, QColor(255, 255, 255, 18)},
        {false, false, true, QColor(0, 0, 0, 13)},
        {true, true, true, tintFill},
        {false, true, false, tintFill},
    };
    for (const Case& c : cases) {
        Sidebar sidebar;
        tolm::ui::applyTheme(&sidebar, c.dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        // Selecting survey leaves apps unselected in the cases where selected is false.
        sidebar.setSelection(c.selected ? Screen::apps : Screen::survey);
        if (c.hovered) sidebar.enterItem(Screen::apps);
        const SidebarItem* item = sidebar.item(Screen::apps);
        // Comparing rgba() also checks alpha, and the streamed flags name the failing case.
        EXPECT_EQ(item->fillColor().rgba(), c.fill.rgba()) << c.dark << c.selected << c.hovered;
        if (!c.selected) {
            EXPECT_EQ(item->titleColor(), tolm::ui::themeOf(&sidebar).ink);
        }
    }
}

// The selected entry's icon, title and subtitle read on its tinted fill, for
// every screen in both palettes: the fill as it shows over the column, and
// the text as it shows over that.
TEST(Sidebar, TextOnTheSelectedEntryReadsOnItsFill) {
    for (const bool dark : {true, false}) {
        Sidebar sidebar;
        tolm::ui::applyTheme(&sidebar, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        for (const Screen screen : tolm::model::kAllScreens) {
            sidebar.setSelection(screen);
            const SidebarItem* item = sidebar.item(screen);
            // The fill may be translucent, so it is first blended over the sidebar's background,
            // and the text is then blended over that result before the ratio is taken.
            const QColor fill = tolm::ui::composited(item->fillColor(), sidebarBackground(dark));
            const QColor title = tolm::ui::composited(item->titleColor(), fill);
            const QColor subtitle = tolm::ui::composited(item->subtitleColor(), fill);
            SCOPED_TRACE(item->text().toStdString() + (dark ? " dark" : " light"));
            EXPECT_GE(tolm::ui::contrastRatio(title, fill), tolm::ui::kTextContrast);
            EXPECT_GE(tolm::ui::contrastRatio(subtitle, fill), tolm::ui::kTextContrast);
        }
    }
}

TEST(TopBar, TitleFollowsTheScreenAndTheSwitchReportsClicks) {
    TopBar bar;
    bar.show();
    bar.setScreen(Screen::duplicates);
    EXPECT_EQ(bar.title(), "Duplicates");
    EXPECT_EQ(bar.developerSwitch()->text(), "Developer view");
    EXPECT_EQ(bar.developerSwitch()->toolTip(), "Show developer-focused junk and per-item controls in Reclaim");
    QSignalSpy toggled(&bar, &TopBar::developerToggled);
    // Setting the value from code must not emit; the click then flips the switch from true to
    // false, which is why the signal carries false.
    bar.setDeveloper(true);  // showing a value is not a user's choice
    EXPECT_EQ(toggled.count(), 0);
    QTest::mouseClick(bar.developerSwitch(), Qt::LeftButton);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled.at(0).at(0).toBool());
}

// The keyboard's ring on an entry stands out 3:1 from the sidebar it is
// drawn on, and on the selected entry from the entry's own fill, in both
// palettes.
TEST(Sidebar, TheFocusRingStandsOutThreeToOneInBothPalettes) {
    for (const bool dark : {true, false}) {
        Sidebar sidebar;
        tolm::ui::applyTheme(&sidebar, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        sidebar.resize(234, 800);
        // Survey is selected, so the loop below measures the ring on one selected entry (survey)
        // and one plain entry (reclaim).
        sidebar.setSelection(Screen::survey);
        sidebar.show();
        sidebar.activateWindow();
        // Waits for the window to become active before measuring the ring.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sidebar));
        for (const Screen screen : {Screen::reclaim, Screen::survey}) {
            SCOPED_TRACE(std::string(screen == Screen::survey ? "selected" : "not selected") +
                         (dark ? " (dark)" : " (light)"));
            const tolm::test::RingReading ring = tolm::test::focusRingOf(sidebar, *sidebar.item(screen));
            EXPECT_GT(ring.pixels, 0) << "no ring";
            EXPECT_GE(ring.contrast, tolm::ui::kOutlineContrast);
            // Each measured ring image is saved beside the test binary; mkpath creates the folder
            // if it is missing, and the result of save is not checked.
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            QDir().mkpath(folder);
            ring.shown.save(folder +
                            QStringLiteral("/sidebar-focus-%1-%2.png")
                                .arg(screen == Screen::survey ? "selected" : "entry", dark ? "dark" : "light"));
        }
    }
}
