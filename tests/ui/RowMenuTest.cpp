// A list's row menu: right-click on a row, the Menu key on the current row,
// and the focus ring only while the keyboard is in the list.

#include "ui/RowMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

struct Asked {
    int row;
    QPoint globalPos;
};

class RowMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_model.setStringList({"one", "two", "three", "four"});
        m_list = new QListView(&m_window);
        m_list->setModel(&m_model);
        m_list->setSelectionMode(QAbstractItemView::NoSelection);
        m_list->setGeometry(0, 0, 300, 400);
        tolm::ui::installRowMenu(m_list, {[this](const QModelIndex& row, QPoint at) {
                                              m_asked.push_back({row.row(), at});
                                          },
                                          {}});
        m_window.resize(300, 400);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    QRect rowRect(int row) const { return m_list->visualRect(m_model.index(row)); }

    // A right-click as the platform reports it: a context-menu event for the
    // widget under the pointer.
    void rightClick(QPoint inViewport) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport, m_list->viewport()->mapToGlobal(inViewport));
        QApplication::sendEvent(m_list->viewport(), &event);
    }

    // Whether the current row would be painted with the ring now.
    bool ringOnCurrentRow() const {
        QStyleOptionViewItem option;
        option.widget = m_list;
        option.state = m_list->hasFocus() ? QStyle::State_HasFocus : QStyle::State_None;
        return tolm::ui::showsRowFocusRing(option);
    }

    QWidget m_window;
    QStringListModel m_model;
    QListView* m_list = nullptr;
    std::vector<Asked> m_asked;
};

}  // namespace

TEST_F(RowMenuTest, ARightClickOnARowAsksForItsMenuAtThePointer) {
    const QPoint at = rowRect(2).center();
    rightClick(at);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].row, 2);
    EXPECT_EQ(m_asked[0].globalPos, m_list->viewport()->mapToGlobal(at));
    EXPECT_EQ(m_list->currentIndex().row(), 2);

    rightClick(QPoint(10, rowRect(3).bottom() + 40));  // below the last row
    EXPECT_EQ(m_asked.size(), 1u);
}

TEST_F(RowMenuTest, TheMenuKeyAsksForTheCurrentRowsMenuAtTheRow) {
    m_list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_list, Qt::Key_Down);
    const int current = m_list->currentIndex().row();
    ASSERT_GE(current, 0);
    QTest::keyClick(m_list, Qt::Key_Menu);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].row, current);
    EXPECT_EQ(m_asked[0].globalPos, m_list->viewport()->mapToGlobal(rowRect(current).bottomLeft() + QPoint(16, 0)));

    // Where the platform sends a keyboard context-menu event instead.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(1, 1), m_list->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(m_list, &byKey);
    ASSERT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(m_asked[1].row, current);

    // With a menu already up the key belongs to that menu.
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    menu.popup(m_window.mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(m_list, Qt::Key_Menu);
    EXPECT_EQ(m_asked.size(), 2u);
    menu.close();
}

TEST_F(RowMenuTest, TheRingShowsWhileTheKeyboardIsInTheList) {
    // Focused as the window opened, not by the keyboard.
    ASSERT_TRUE(m_list->hasFocus());
    EXPECT_FALSE(ringOnCurrentRow());
    m_list->clearFocus();
    m_list->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ringOnCurrentRow());
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowRect(1).center());
    EXPECT_FALSE(ringOnCurrentRow());
    QTest::keyClick(m_list, Qt::Key_Down);
    EXPECT_TRUE(ringOnCurrentRow());
    m_list->clearFocus();
    EXPECT_FALSE(ringOnCurrentRow());
}

// QWidget's destructor sends a list that holds the focus its last events when
// the list-view part of it is already gone; the handling must not call into
// that part (the sanitizer build reports such a call).
TEST_F(RowMenuTest, AListDestroyedWhileItHasTheFocusIsLeftAlone) {
    m_list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_list, Qt::Key_Down);
    ASSERT_TRUE(m_list->hasFocus());
    delete m_list;
    m_list = nullptr;
    EXPECT_TRUE(m_asked.empty());
}
