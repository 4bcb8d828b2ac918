/*
 * Tests DuplicateGroupList, the card list of duplicate sets. It checks each card's texts, the
 * rectangles of its keep and reveal buttons, the signals that clicks and keys send, paths under
 * the home folder written with "~", Tab walking through a card's buttons, and scrolling through
 * thousands of cards. The fixture builds a new list on each show call, themes and sizes it, and
 * waits until it is exposed, so the reported rectangles match what is drawn.
 */
#include "screens/manage/DuplicateGroupList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/BackgroundIdle.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"

namespace tolm::screens {
namespace {

// The hash is name-size, for example "photo-2500000", and the keep signal carries it. Each copy
// has only its path filled in.
model::DuplicateGroup group(const std::string& name, qint64 size, std::vector<std::string> paths) {
    model::DuplicateGroup g;
    g.hash = name + "-" + std::to_string(size);
    g.size = size;
    for (std::string& path : paths) g.copies.push_back({std::move(path), {}, {}});
    return g;
}

std::vector<model::DuplicateGroup> sample() {
    // The last movie path holds markup, to show that paths are displayed and sent as plain text.
    return {group("movies", 5'000'000, {"/home/u/Movies/a.mov", "/home/u/Downloads/a.mov", "/home/u/<b>a.mov"}),
            group("photo", 2'500'000, {"/home/u/Pictures/p.jpg", "/home/u/Exports/p copy.jpg"})};
}

class DuplicateGroupListTest : public ::testing::Test {
protected:
    DuplicateGroupList& show(bool dark = true) {
        m_list = std::make_unique<DuplicateGroupList>();
        ui::applyTheme(m_list.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        m_list->resize(860, 520);
        m_list->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_list.get()));
        return *m_list;
    }

    std::unique_ptr<DuplicateGroupList> m_list;
};

TEST_F(DuplicateGroupListTest, CardsSayWhatEachSetHolds) {
    DuplicateGroupList& list = show();
    list.setGroups(sample());
    ASSERT_EQ(list.cardCount(), 2);
    const auto first = list.cardTexts(0);
    EXPECT_EQ(first.title, QStringLiteral("3 copies \u00B7 5 MB each"));
    // The saving is size × (copies − 1): 5 MB × 2 = 10 MB.
    EXPECT_EQ(first.saving, QStringLiteral("save 10 MB"));
    EXPECT_EQ(first.button, QStringLiteral("Keep first, trash rest"));
    EXPECT_EQ(first.tags, (QStringList{"keep", "dup", "dup"}));
    // Paths as plain text, markup and all.
    EXPECT_EQ(first.paths.last(), QStringLiteral("/home/u/<b>a.mov"));
    const auto second = list.cardTexts(1);
    EXPECT_EQ(second.title, QStringLiteral("2 copies \u00B7 2.5 MB each"));
    EXPECT_EQ(second.saving, QStringLiteral("save 2.5 MB"));
    EXPECT_EQ(second.tags, (QStringList{"keep", "dup"}));
    // A card index past the end gives empty texts instead of failing.
    EXPECT_TRUE(list.cardTexts(2).title.isEmpty());
}

TEST_F(DuplicateGroupListTest, ButtonsAskForTheirSetAndPath) {
    DuplicateGroupList& list = show();
    list.setGroups(sample());
    QSignalSpy keep(&list, &DuplicateGroupList::keepFirstRequested);
    QSignalSpy reveal(&list, &DuplicateGroupList::revealRequested);
    // Clicks land on the viewport at the centres of the rectangles the list itself reports.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.keepButtonRect(1).center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.revealButtonRect(0, 2).center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.revealButtonRect(1, 0).center());
    // A click beside the buttons asks for nothing.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.keepButtonRect(0).center() - QPoint(300, 0));
    ASSERT_EQ(keep.count(), 1);
    // Only the keep click on card 1 is signalled, and it carries that set's hash.
    EXPECT_EQ(keep.at(0).at(0).value<std::string>(), "photo-2500000");
    ASSERT_EQ(reveal.count(), 2);
    EXPECT_EQ(reveal.at(0).at(0).value<std::string>(), "/home/u/<b>a.mov");
    EXPECT_EQ(reveal.at(1).at(0).value<std::string>(), "/home/u/Pictures/p.jpg");
    // Card 1 has two copies, so it has no reveal button at index 2.
    EXPECT_TRUE(list.revealButtonRect(1, 2).isEmpty());
}

TEST_F(DuplicateGroupListTest, PathsUnderTheHomeFolderReadTildeAndTheirTooltipIsWhole) {
    DuplicateGroupList& list = show();
    list.setGroups(sample());
    list.setHomeFolder("/home/u");
    EXPECT_EQ(list.cardTexts(0).paths, (QStringList{"~/Movies/a.mov", "~/Downloads/a.mov", "~/<b>a.mov"}));
    // "/home/us" is not a parent of "/home/u/…": the home prefix must end at a folder boundary, so
    // the path stays whole.
    list.setHomeFolder("/home/us");
    EXPECT_EQ(list.cardTexts(1).paths.first(), QStringLiteral("/home/u/Pictures/p.jpg"));
    list.setHomeFolder("/home/u");

    // The tag sits left of the path: just right of it is the path's start.
    const QPoint onPath = list.tagRect(0, 2).topRight() + QPoint(12, list.tagRect(0, 2).height() / 2);
    // The tooltip event is sent straight to the viewport, so no real mouse hover is needed.
    QHelpEvent help(QEvent::ToolTip, onPath, list.viewport()->mapToGlobal(onPath));
    QCoreApplication::sendEvent(list.viewport(), &help);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    // The tooltip is shown as rich text, so the markup in the path is escaped and reads literally.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("/home/u/&lt;b&gt;a.mov"));
    QToolTip::hideText();
}

// Tab reaches the current card's buttons one by one and then leaves the
// list; Shift+Tab from the next control comes back to the last button.
TEST_F(DuplicateGroupListTest, TabWalksTheCurrentCardsButtonsThenLeaves) {
    // Line edits before and after the list show where Tab enters and leaves it.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* list = new DuplicateGroupList;
    auto* after = new QLineEdit;
    column->addWidget(before);
    column->addWidget(list);
    column->addWidget(after);
    ui::applyTheme(&window, ui::TolmTheme::dark());
    window.resize(860, 560);
    list->setGroups(sample());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy keep(list, &DuplicateGroupList::keepFirstRequested);
    QSignalSpy reveal(list, &DuplicateGroupList::revealRequested);

    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentIndex().row(), 0);
    // Tabbing into the list lands on the card itself, not on any button.
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kCardItself);
    // Return on the card itself presses nothing.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(keep.count() + reveal.count(), 0);
    std::vector<int> walk;
    // Four Tabs visit the keep button and then the three reveal buttons, staying inside the list
    // the whole time.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == list) walk.push_back(list->focusedButton());
    }
    // "Keep first, trash rest", then the three copies' Show in Folder.
    EXPECT_EQ(walk, (std::vector<int>{0, 1, 2, 3}));
    // Keypad Enter presses the focused reveal button, the third copy's.
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(reveal.count(), 1);
    EXPECT_EQ(reveal.at(0).at(0).value<std::string>(), "/home/u/<b>a.mov");
    // Tab past the last button leaves the list and puts its button focus back on the card.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kCardItself);

    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    // Backtab from the next control comes back in on the last button, 3.
    EXPECT_EQ(list->focusedButton(), 3);
    // Down moves to the next card, back on the card itself.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kCardItself);
    // From the card itself on card 1, Tab reaches its keep button and Space presses it.
    QTest::keyClick(list, Qt::Key_Tab);
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_EQ(keep.count(), 1);
    EXPECT_EQ(keep.at(0).at(0).value<std::string>(), "photo-2500000");
    // A click puts the keyboard's place back on the card.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->tagRect(1, 0).center());
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kCardItself);
    // With focus back on the card, Backtab leaves for the control before.
    QTest::keyClick(list, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(DuplicateGroupListTest, ThousandsOfSetsScroll) {
    DuplicateGroupList& list = show();
    std::vector<model::DuplicateGroup> groups;
    for (int i = 0; i < 5000; ++i) {
        std::vector<std::string> paths;
        // Cards have 2, 3 or 4 copies, so their heights differ.
        for (int c = 0; c < 2 + i % 3; ++c) paths.push_back("/x/" + std::to_string(i) + "/" + std::to_string(c));
        groups.push_back(group(std::to_string(i), 3'000'000, std::move(paths)));
    }
    list.setGroups(std::move(groups));
    EXPECT_EQ(list.cardCount(), 5000);
    // The scroll range is filled in after layout, so the test waits for a maximum above 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.verticalScrollBar()->maximum() > 0; }, 5000));
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return list.indexAt(QPoint(10, list.viewport()->height() - 20)).row() == 4999; }, 5000));
}

TEST_F(DuplicateGroupListTest, Screenshots) {
    for (const bool dark : {true, false}) {
        DuplicateGroupList& list = show(dark);
        list.setGroups(sample());
        // Waits for background work first, so the screenshot shows the finished painting.
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString file =
            folder +
            QStringLiteral("/duplicates-cards-%1.png").arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        ASSERT_TRUE(list.grab().save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}

}  // namespace
}  // namespace tolm::screens
