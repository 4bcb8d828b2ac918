// The card list the Apps, Clutter and Duplicates lists are built on: where
// its cards lie, which are busy, and what a click, a right click and the
// Menu key on a card reach.

#include "ui/widgets/CardList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

// Cards named by their key, each as tall as its height; what the list asked
// of it is recorded.
class NamedCards : public CardList {
public:
    explicit NamedCards(Look look) : CardList(look) {}

    struct Card {
        std::string key;
        int height = 40;  // 0: the list's Look::height
    };
    void setCards(std::vector<Card> cards) { replaceCards(m_cards, std::move(cards)); }

    std::vector<std::pair<int, QPoint>> clicks;
    std::vector<std::pair<int, QPoint>> menusWanted;
    std::map<int, CardFace> painted;  // the last face each row was painted with
    bool menuKeepsDefault = true;

protected:
    const std::string& cardKey(int row) const override { return m_cards[static_cast<size_t>(row)].key; }
    QString cardName(int row) const override { return QString::fromStdString(cardKey(row)); }
    int cardHeight(int row) const override {
        const int own = m_cards[static_cast<size_t>(row)].height;
        return own > 0 ? own : CardList::cardHeight(row);
    }
    void paintCard(QPainter&, int row, const CardFace& face) const override {
        const_cast<NamedCards*>(this)->painted.insert_or_assign(row, face);
    }
    void cardClicked(int row, QPoint pos) override { clicks.emplace_back(row, pos); }
    // Every card but "bare" has one action, named after it.
    void addRowActions(QMenu& menu, int row) override {
        if (cardKey(row) != "bare") menu.addAction(QStringLiteral("Open ") + cardName(row));
    }
    void rowMenuWanted(int row, QPoint globalPos) override {
        menusWanted.emplace_back(row, globalPos);
        if (menuKeepsDefault) CardList::rowMenuWanted(row, globalPos);
    }

private:
    std::vector<Card> m_cards;
};

class CardListTest : public ::testing::Test {
protected:
    // A fresh list in the window, in place of any earlier one.
    NamedCards& show(CardList::Look look = {}) {
        delete m_list;
        m_list = new NamedCards(look);
        m_list->setParent(&m_window);
        m_list->setGeometry(0, 0, 400, 500);
        applyTheme(&m_window, TolmTheme::dark());
        m_list->setCards({{"one", 40}, {"two", 60}, {"bare", 30}});
        m_window.resize(400, 500);
        m_window.show();
        m_list->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        return *m_list;
    }

    static QMenu* openMenu() {
        static_cast<void>(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    QWidget m_window;
    NamedCards* m_list = nullptr;
};

TEST_F(CardListTest, CardsStandInTheirInsetEachAsTallAsItSaysWithTheGapBelow) {
    NamedCards& list = show({.inset = 20, .gap = 10});
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.cardRect(0), QRectF(0, 0, 360, 40));
    EXPECT_EQ(list.cardRect(1), QRectF(0, 50, 360, 60));
    EXPECT_EQ(list.cardRect(2), QRectF(0, 120, 360, 30));
    EXPECT_EQ(list.viewport()->geometry(), QRect(20, 20, 360, 470));  // the last gap is in the bottom inset
    EXPECT_TRUE(list.cardRect(3).isEmpty());
    EXPECT_TRUE(list.cardRect(-1).isEmpty());
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0)).toString(), QStringLiteral("two"));

    // One height for every card.
    NamedCards& same = show({.height = 44});
    same.setCards({{"one", 0}, {"two", 0}});
    EXPECT_EQ(same.cardRect(1), QRectF(0, 46, 368, 44));
}

TEST_F(CardListTest, BusyCardsAreNamedByKeyAndStayBusyWhereverTheyMove) {
    NamedCards& list = show();
    list.setBusyKeys({{"two", engine::RemovalMode::permanent}});
    EXPECT_TRUE(list.anyBusy());
    EXPECT_EQ((std::vector<bool>{list.rowBusy(0), list.rowBusy(1), list.rowBusy(2)}),
              (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(list.rowBusy(5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.painted.count(1) && list.painted.at(1).busy; }, 2000));
    EXPECT_EQ(list.painted.at(1).busy, engine::RemovalMode::permanent);
    EXPECT_FALSE(list.painted.at(0).busy);

    list.setCards({{"two", 40}, {"one", 40}});
    EXPECT_TRUE(list.rowBusy(0));
    EXPECT_FALSE(list.rowBusy(1));
    list.setBusyKeys({});
    EXPECT_FALSE(list.anyBusy());
    EXPECT_FALSE(list.rowBusy(0));
}

TEST_F(CardListTest, AClickReachesTheCardUnderIt) {
    NamedCards& list = show();
    const QPoint onTwo = list.cardRect(1).center().toPoint() + QPoint(30, 5);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onTwo);
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.cardRect(0).center().toPoint());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 400));  // below the cards
    ASSERT_EQ(list.clicks.size(), 1u);
    EXPECT_EQ(list.clicks[0], std::make_pair(1, onTwo));
}

TEST_F(CardListTest, ARightClickOrTheMenuKeyOpensTheCardsMenu) {
    NamedCards& list = show();
    const QPoint at = list.cardRect(1).center().toPoint();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &rightClick);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Open two"));
    EXPECT_EQ(list.currentIndex().row(), 1);
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));

    // The Menu key opens at the card's bottom-left corner, 16 px in.
    list.menuKeepsDefault = false;
    list.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&list, Qt::Key_Menu);
    ASSERT_EQ(list.menusWanted.size(), 2u);
    EXPECT_EQ(list.menusWanted[1].first, 1);
    EXPECT_EQ(list.menusWanted[1].second,
              list.viewport()->mapToGlobal(list.visualRect(list.model()->index(1, 0)).bottomLeft() + QPoint(16, 0)));

    // No menu for a card out of range, nor for one with nothing to offer.
    EXPECT_EQ(list.openRowMenu(3, QPoint()), nullptr);
    EXPECT_EQ(list.openRowMenu(2, QPoint()), nullptr);
}

TEST_F(CardListTest, TheCurrentCardWearsTheRingOnlyWhileTheKeyboardIsInTheList) {
    NamedCards& list = show();
    list.clearFocus();
    list.setFocus(Qt::TabFocusReason);
    list.setCurrentIndex(list.model()->index(1, 0));
    list.painted.clear();
    list.viewport()->repaint();
    ASSERT_TRUE(list.painted.count(1));
    EXPECT_TRUE(list.painted.at(1).focusRing);
    EXPECT_FALSE(list.painted.at(0).focusRing);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cardRect(1).center().toPoint());
    list.viewport()->repaint();
    EXPECT_FALSE(list.painted.at(1).focusRing);

    // A list that asks for no ring never shows one.
    NamedCards& plain = show({.focusRing = false});
    plain.clearFocus();
    plain.setFocus(Qt::TabFocusReason);
    plain.setCurrentIndex(plain.model()->index(0, 0));
    plain.viewport()->repaint();
    ASSERT_TRUE(plain.painted.count(0));
    EXPECT_FALSE(plain.painted.at(0).focusRing);
}

// The list's model and delegate outlive its subclass while it is destroyed;
// they must not ask it for anything then (the sanitizer build reports such a
// call).
TEST_F(CardListTest, AListDestroyedWhileShownWithTheFocusIsLeftAlone) {
    NamedCards& list = show();
    list.setBusyKeys({{"one", engine::RemovalMode::trash}});
    list.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_TRUE(list.hasFocus());
    delete m_list;
    m_list = nullptr;
    QApplication::processEvents();
}

}  // namespace
}  // namespace tolm::ui
